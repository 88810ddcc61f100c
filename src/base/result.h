#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orlint {

/// A value, or the message that tells a person why there is none.
template <class T>
using Result = std::expected<T, std::string>;

inline std::unexpected<std::string> fail(std::string message) {
  return std::unexpected(std::move(message));
}

/// `result`, with `prefix` in front of its message if it failed.
template <class T>
Result<T> prefixed(std::string_view prefix, Result<T> result) {
  if (!result) result.error().insert(0, prefix);
  return result;
}

/// The value of `maybe`, or the failure `message`.
template <class T>
Result<T> or_fail(std::optional<T> maybe, std::string_view message) {
  if (!maybe) return fail(std::string(message));
  return *std::move(maybe);
}

/// Marks a step whose failure deliberately changes nothing.
template <class T>
void ignore_failure(const Result<T>&) {}

namespace detail {
template <class T>
T take_value(Result<T>&& result) {
  return *std::move(result);
}
}  // namespace detail

}  // namespace orlint

/// Gives the value of a `Result`, or returns its failure from the enclosing function. Use at most
/// one in an expression.
#define TRY(...) ORLINT_TRY(ORLINT_JOIN(tried_, __COUNTER__), __VA_ARGS__)

#define ORLINT_TRY(tried, ...)                                   \
  ({                                                             \
    auto tried = (__VA_ARGS__);                                  \
    if (!tried) return ::orlint::fail(std::move(tried.error())); \
    ::orlint::detail::take_value(std::move(tried));              \
  })
#define ORLINT_JOIN(a, b) ORLINT_JOIN_EXPANDED(a, b)
#define ORLINT_JOIN_EXPANDED(a, b) a##b
