#pragma once

#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>

#include "base/call.h"
#include "base/json_reader.h"
#include "base/json_writer.h"

namespace orlint {

/// One row of a command table. `Context` is what the table's owner hands to the bodies.
template <class Context>
class Command {
 public:
  /// A command whose arguments are found under `keys`, one for each parameter of `body` after the
  /// context and of that parameter's type; a `std::optional` may be missing or null.
  template <class Answer, class... Parameters, class... Keys>
  Command(std::string_view name, Answer (*body)(Context&, Parameters...), Keys... keys)
      : name_(name), run_([=](Context& context, const Json& arguments) -> Outcome {
          static_assert(sizeof...(Keys) == sizeof...(Parameters), "one key for each parameter");
          std::tuple<std::remove_cvref_t<Parameters>...> values;
          TRY(std::apply(
              [&](auto&... value) {
                Result<void> decoded;
                (void)((decoded = decode(name, arguments, keys, value)) && ...);
                return decoded;
              },
              values));
          return std::apply(
              [&](auto&... value) { return encode(body(context, std::move(value)...)); }, values);
        }) {}

  /// A command that needs neither the context nor arguments.
  template <class Answer>
  Command(std::string_view name, Answer (*body)())
      : name_(name), run_([=](Context&, const Json&) { return encode(body()); }) {}

  std::string_view name() const { return name_; }

  /// Decodes the arguments and, if all are good, runs the body. Never throws.
  Outcome run(Context& context, const Json& arguments) const {
    try {
      return run_(context, arguments);
    } catch (const std::exception& error) {
      return fail(error.what());
    }
  }

 private:
  template <class T>
  static Result<void> decode(std::string_view name, const Json& arguments, const std::string& key,
                             T& value) {
    const auto prefix = "invalid args `" + key + "` for command `" + std::string(name) + "`: ";
    if (const auto given = arguments.member(key)) {
      return prefixed(prefix, JsonReader(*given).read_all(value));
    }
    if (kIsOptional<T>) return {};
    return fail(prefix + "command " + std::string(name) + " missing required key " + key);
  }

  template <class T>
  static Outcome encode(const T& answer) {
    return to_json(answer);
  }

  template <class T>
  static Outcome encode(const Result<T>& answer) {
    if (!answer) return fail(answer.error());
    if constexpr (std::is_void_v<T>) {
      return "null";
    } else {
      return to_json(*answer);
    }
  }

  std::string_view name_;
  std::function<Outcome(Context&, const Json&)> run_;
};

}  // namespace orlint
