#pragma once

#include <compare>

#include "store/records.h"

namespace orlint {

/// The dot-separated parts that are unsigned 64-bit numbers. Every other part is dropped.
std::vector<std::uint64_t> parse_version_parts(std::string_view version);

/// Compares the numeric parts after any leading "v"; a missing part counts as 0.
std::weak_ordering compare_versions(std::string_view a, std::string_view b);

/// `version` as it is stored: trimmed, and without any leading "v".
std::string normalize_version(std::string_view version);

/// Greatest first by `compare_versions`. Stable.
void sort_releases_by_version(std::vector<ReleaseManifest>& releases);

/// Greatest first, byte by byte, so that "1.9" comes before "1.10". Stable.
void sort_releases_by_version_text(std::vector<ReleaseManifest>& releases);

}  // namespace orlint
