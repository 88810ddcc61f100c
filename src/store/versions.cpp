#include "store/versions.h"

#include <algorithm>
#include <charconv>
#include <ranges>

#include "base/text.h"

namespace orlint {
namespace {

std::string_view without_leading_v(std::string_view version) {
  while (version.starts_with('v')) version.remove_prefix(1);
  return version;
}

std::optional<std::uint64_t> parse_part(std::string_view part) {
  if (part.starts_with('+')) part.remove_prefix(1);
  std::uint64_t number = 0;
  const auto [end, error] = std::from_chars(part.begin(), part.end(), number);
  if (error != std::errc() || end != part.end()) return std::nullopt;
  return number;
}

}  // namespace

std::vector<std::uint64_t> parse_version_parts(std::string_view version) {
  std::vector<std::uint64_t> numbers;
  for (const auto part : std::views::split(version, '.')) {
    if (const auto number = parse_part({part.begin(), part.end()})) numbers.push_back(*number);
  }
  return numbers;
}

std::weak_ordering compare_versions(std::string_view a, std::string_view b) {
  auto left = parse_version_parts(without_leading_v(a));
  auto right = parse_version_parts(without_leading_v(b));
  const auto length = std::max(left.size(), right.size());
  left.resize(length);
  right.resize(length);
  return left <=> right;
}

std::string normalize_version(std::string_view version) {
  return std::string(without_leading_v(trim(version)));
}

void sort_releases_by_version(std::vector<ReleaseManifest>& releases) {
  const auto is_newer = [](const auto& a, const auto& b) { return compare_versions(a, b) > 0; };
  std::ranges::stable_sort(releases, is_newer, &ReleaseManifest::version);
}

void sort_releases_by_version_text(std::vector<ReleaseManifest>& releases) {
  std::ranges::stable_sort(releases, std::greater(), &ReleaseManifest::version);
}

}  // namespace orlint
