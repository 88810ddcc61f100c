#include "webview/scope.h"

#include <algorithm>

#include "base/text.h"
#include "base/url.h"

namespace orlint::webview {
namespace {

constexpr std::string_view kAllBelow = "/**";

/// The real path of the longest beginning of `path` that exists, followed by the rest. There is no
/// telling where a ".." in that rest would lead.
std::optional<Path> resolve(Path path) {
  if (!path.is_absolute()) return std::nullopt;
  Path missing;
  for (;; path = path.parent_path()) {
    if (const auto real = platform::real_path(path)) {
      return missing.empty() ? *real : *real / missing;
    }
    if (!path.has_relative_path() || path.filename() == "..") return std::nullopt;
    missing = missing.empty() ? path.filename() : path.filename() / missing;
  }
}

}  // namespace

ScopeFolders application_folders() {
  ScopeFolders folders;
  if (const auto data = platform::app_data_folder()) {
    folders["$APPCONFIG"] = folders["$APPDATA"] = *data;
  }
  if (const auto local = platform::app_local_data_folder()) {
    folders["$APPCACHE"] = folders["$APPLOCALDATA"] = *local;
    folders["$APPLOG"] = *local / "logs";
  }
  if (const auto program = platform::program_path()) folders["$RESOURCE"] = program->parent_path();
  return folders;
}

PathScope::PathScope(std::span<const std::string> patterns, const ScopeFolders& folders) {
  for (std::string_view pattern : patterns) {
    const bool below = pattern.ends_with(kAllBelow);
    if (below) pattern.remove_suffix(kAllBelow.size());
    if (const auto named = folders.find(std::string(pattern)); named != folders.end()) {
      rules_.push_back({named->second, below});
    }
  }
}

void PathScope::allow(const Path& path) {
  if (path.is_on_share()) added_.push_back(path);
  if (auto resolved = resolve(path)) added_.push_back(*std::move(resolved));
}

std::optional<Path> PathScope::admit(std::string_view text) const {
  const auto path = platform::local_path(text);
  // Merely asking about a path on a share signs the user in to whichever server it names.
  if (path.is_on_share() && !covers_as_spelled(path)) return std::nullopt;
  auto resolved = resolve(path);
  if (!resolved || !covers(*resolved)) return std::nullopt;
  return resolved;
}

bool PathScope::covers_as_spelled(const Path& path) const {
  return std::ranges::count(added_, path) > 0 || std::ranges::any_of(rules_, [&](const Rule& rule) {
           return path == rule.folder || path.is_below(rule.folder);
         });
}

bool PathScope::covers(const Path& resolved) const {
  // The folders are resolved each time, because they come and go while the program runs.
  return std::ranges::count(added_, resolved) > 0 ||
         std::ranges::any_of(rules_, [&](const Rule& rule) {
           const auto folder = resolve(rule.folder);
           return folder && (rule.below ? resolved.is_below(*folder) : resolved == *folder);
         });
}

std::optional<std::string> admit_url(std::span<const std::string> patterns, std::string_view text) {
  const auto url = parse_url(text);
  if (!url) return std::nullopt;
  for (const std::string_view pattern : patterns) {
    const auto beginning = pattern.substr(0, pattern.find('*'));
    if (equals_ignoring_ascii_case(url->text.substr(0, beginning.size()), beginning)) {
      return url->text;
    }
  }
  return std::nullopt;
}

}  // namespace orlint::webview
