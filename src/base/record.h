#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace orlint {

/// One member of a record and the JSON key that it goes by.
template <class Owner, class Value>
struct Field {
  std::string_view key;
  Value Owner::* member;
  bool has_default;
};

/// A field that must be given. (In the object form, a `std::optional` may still be left out.)
template <class Owner, class Value>
constexpr Field<Owner, Value> field(std::string_view key, Value Owner::* member) {
  return {key, member, false};
}

/// A field that keeps its initial value when it is left out.
template <class Owner, class Value>
constexpr Field<Owner, Value> defaulted(std::string_view key, Value Owner::* member) {
  return {key, member, true};
}

/// A record's name and its fields in written order: all that the reader and the writer know of it.
template <class... Fields>
struct Layout {
  static constexpr std::size_t kSize = sizeof...(Fields);

  constexpr explicit Layout(std::string_view record_name, Fields... record_fields)
      : name(record_name), fields(record_fields...) {}

  /// Calls `visit(field, position)` for each field in order.
  void for_each(auto visit) const {
    std::size_t position = 0;
    std::apply([&](const auto&... each) { (visit(each, position++), ...); }, fields);
  }

  std::string_view name;
  std::tuple<Fields...> fields;
};

/// A struct with a JSON form, which it declares as
///
///     static constexpr auto layout() { return Layout("Point", field("x", &Point::x), ...); }
template <class T>
concept Record = requires { T::layout(); };

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

}  // namespace orlint
