#pragma once

#include <concepts>
#include <utility>

#include "base/json.h"
#include "base/record.h"

namespace orlint {

enum class JsonStyle {
  compact,  ///< Answers and events: no white space at all.
  pretty,   ///< Files: one member a line, two blanks a level, no final line break.
};

/// Writes typed values as JSON. Callers use `to_json`.
class JsonWriter {
 public:
  explicit JsonWriter(JsonStyle style) : style_(style) {}

  template <class T>
  std::string write_all(const T& value) && {
    write(value);
    return std::move(text_);
  }

 private:
  void write(std::string_view value) { text_ += quote_json(value); }
  void write(std::same_as<bool> auto value) { text_ += value ? "true" : "false"; }

  template <std::integral Integer>
    requires(!std::same_as<Integer, bool>)
  void write(Integer value) {
    text_ += std::to_string(value);
  }

  template <class T>
  void write(const std::optional<T>& value) {
    if (value) return write(*value);
    text_ += "null";
  }

  template <class T>
  void write(const std::vector<T>& list) {
    open('[');
    for (const auto& element : list) {
      begin_element();
      write(element);
    }
    close(']');
  }

  template <class T>
  void write(const std::map<std::string, T>& map) {
    open('{');
    for (const auto& [key, value] : map) {
      begin_member(key);
      write(value);
    }
    close('}');
  }

  template <Record T>
  void write(const T& record) {
    open('{');
    T::layout().for_each([&](const auto& field, std::size_t) {
      begin_member(field.key);
      write(record.*field.member);
    });
    close('}');
  }

  void open(char bracket);
  void begin_element();
  void begin_member(std::string_view key);
  void close(char bracket);
  void break_line();

  JsonStyle style_;
  std::string text_;
  std::size_t depth_ = 0;
  bool just_opened_ = false;
};

/// `value` as JSON: every field of a record in declared order, an empty optional as `null`.
template <class T>
std::string to_json(const T& value, JsonStyle style = JsonStyle::compact) {
  return JsonWriter(style).write_all(value);
}

}  // namespace orlint
