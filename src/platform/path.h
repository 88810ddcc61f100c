#pragma once

#include <algorithm>
#include <concepts>
#include <filesystem>
#include <string_view>

namespace orlint {

/// The spelling of a path; all that touches the disk is in files.h. Unlike with
/// `std::filesystem::path`, which MinGW lets decode by the system's code page, narrow text is
/// UTF-8.
class Path {
 public:
  using Native = std::filesystem::path::string_type;

  static constexpr char kSeparator = std::filesystem::path::preferred_separator;

  Path() = default;
  Path(const std::convertible_to<std::string_view> auto& text) : path_(to_native(text)) {}
  /// From what a Win32 call gave.
  Path(const std::convertible_to<std::wstring_view> auto& text) : path_(std::wstring_view(text)) {}

  const Native& native() const { return path_.native(); }
  const Native::value_type* c_str() const { return path_.c_str(); }

  bool empty() const { return path_.empty(); }
  /// MinGW alone would take a path on a share for a relative one.
  bool is_absolute() const { return path_.is_absolute() || is_on_share(); }
  /// Whether this begins with two separators, which on Windows lead to a server or a device.
  bool is_on_share() const {
    return kSeparator == '\\' && preferred().native().starts_with(Native(2, kSeparator));
  }
  bool has_parent_path() const { return path_.has_parent_path(); }
  /// False for a root, which is its own parent.
  bool has_relative_path() const { return path_.has_relative_path(); }
  /// Whether this begins with all the components of `folder`, and has more.
  bool is_below(const Path& folder) const {
    const auto [in_folder, in_this] = std::ranges::mismatch(folder.path_, path_);
    return in_folder == folder.path_.end() && in_this != path_.end();
  }

  Path parent_path() const { return of(path_.parent_path()); }
  Path filename() const { return of(path_.filename()); }
  Path extension() const { return of(path_.extension()); }
  /// With the system's own separators only.
  Path preferred() const { return of(std::filesystem::path(path_).make_preferred()); }

  friend Path operator/(const Path& folder, const Path& name) {
    return of(folder.path_ / name.path_);
  }
  /// Lengthens the last component.
  friend Path operator+(const Path& path, const Path& suffix) {
    return path.native() + suffix.native();
  }
  friend auto operator<=>(const Path&, const Path&) = default;

 private:
  static Native to_native(std::string_view text);

  static Path of(std::filesystem::path path) {
    Path wrapped;
    wrapped.path_ = std::move(path);
    return wrapped;
  }

  std::filesystem::path path_;
};

}  // namespace orlint
