#pragma once

#include <array>
#include <charconv>
#include <concepts>
#include <span>

#include "base/json.h"
#include "base/record.h"
#include "base/result.h"

namespace orlint {

/// Reads typed values from JSON tokens, strictly: nothing is converted, and the first fault ends
/// the read.
class JsonReader {
 public:
  /// Reads a whole text. Its failures end with their position.
  explicit JsonReader(std::string_view text);
  /// Reads a value that was parsed before, as the arguments of a call are: its failures carry no
  /// position, and a key given twice in one of its objects keeps its later value.
  explicit JsonReader(const Json& value);

  /// On failure, `value` holds what was read before the fault.
  template <class T>
  Result<void> read_all(T& value) {
    return finish(read(value));
  }

 private:
  using Kind = JsonToken::Kind;

  Result<void> read(std::string& value);
  Result<void> read(bool& value);
  Result<void> read(Json& value);

  template <std::integral Integer>
  Result<void> read(Integer& value) {
    const auto name = (std::is_signed_v<Integer> ? 'i' : 'u') + std::to_string(sizeof value * 8);
    const auto digits = TRY(take_integer(name));
    if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec == std::errc()) {
      return {};
    }
    return fail("invalid value: integer `" + digits + "`, expected " + name);
  }

  template <class T>
  Result<void> read(std::optional<T>& value) {
    if (take_if(Kind::null)) return {};
    return read(value.emplace());
  }

  template <class T>
  Result<void> read(std::vector<T>& list) {
    TRY(take(Kind::array, "a sequence"));
    while (!take_if(Kind::end)) TRY(read(list.emplace_back()));
    return {};
  }

  template <class T>
  Result<void> read(std::map<std::string, T>& map) {
    TRY(take(Kind::object, "a map"));
    while (!take_if(Kind::end)) {
      const std::string key(TRY(take(Kind::string, "a key")));
      TRY(read(map[key] = T{}));
    }
    return {};
  }

  /// A field of one record, its type erased so that one routine reads all records.
  struct Slot {
    std::string_view key;
    bool has_default;
    bool is_optional;
    void* value;
    Result<void> (*read)(JsonReader&, void* value);
    bool met = false;
  };

  /// Reads a field afresh, so that a key given again replaces what came before.
  template <class Value>
  static Result<void> read_field(JsonReader& reader, void* value) {
    auto& field_value = *static_cast<Value*>(value);
    field_value = Value{};
    return reader.read(field_value);
  }

  template <Record T>
  Result<void> read(T& record) {
    constexpr auto kLayout = T::layout();
    std::array<Slot, kLayout.kSize> slots;
    kLayout.for_each([&]<class Value>(const Field<T, Value>& field, std::size_t position) {
      slots[position] = {field.key, field.has_default, kIsOptional<Value>, &(record.*field.member),
                         read_field<Value>};
    });
    return read_record("struct " + std::string(kLayout.name), slots);
  }

  Result<void> read_record(const std::string& name, std::span<Slot> slots);
  Result<void> read_by_key(std::span<Slot> slots);
  Result<void> read_by_position(const std::string& name, std::span<Slot> slots);

  bool take_if(Kind kind);
  Result<std::string_view> take(Kind kind, std::string_view expected);
  Result<std::string> take_integer(std::string_view expected);
  Result<void> skip_value();
  std::unexpected<std::string> malformed();
  Result<void> finish(Result<void> outcome);

  std::optional<std::string_view> text_;
  std::shared_ptr<const JsonTokens> tokens_;
  std::size_t next_ = 0;
};

/// Reads the one JSON value that `text` holds. A failure ends with " at line L column C".
template <class T>
Result<T> parse_json(std::string_view text) {
  T value{};
  TRY(JsonReader(text).read_all(value));
  return value;
}

}  // namespace orlint
