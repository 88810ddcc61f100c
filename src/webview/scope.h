#pragma once

#include <map>

#include "platform/files.h"

namespace orlint::webview {

/// The folders that a scope can name, such as "$APPDATA".
using ScopeFolders = std::map<std::string, Path>;

/// This user's. One that the system cannot name is left out, and so allows nothing.
ScopeFolders application_folders();

/// A list of allowed paths, checked by where a path really leads.
class PathScope {
 public:
  /// Each pattern is the name of a folder, for that folder, or the name and "/**", for all below
  /// it.
  PathScope(std::span<const std::string> patterns, const ScopeFolders& folders);

  /// Adds what `path` leads to now.
  void allow(const Path& path);

  /// Where the absolute path `text` leads, if that is allowed. It need not exist.
  std::optional<Path> admit(std::string_view text) const;

 private:
  struct Rule {
    Path folder;
    bool below;
  };

  bool covers_as_spelled(const Path& path) const;
  bool covers(const Path& resolved) const;

  std::vector<Rule> rules_;
  std::vector<Path> added_;
};

/// The URL that `text` means, if it matches a pattern: a beginning and "*".
std::optional<std::string> admit_url(std::span<const std::string> patterns, std::string_view text);

}  // namespace orlint::webview
