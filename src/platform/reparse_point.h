#pragma once

#include <cstdint>

// What Windows tells of a reparse point. The rule is kept apart from the system's calls, so that it
// holds and is checked the same on every system.
namespace orlint::platform {

/// Whether a file or folder with these Windows attributes and this reparse tag is a link: a reparse
/// point whose tag says that it names another file or folder, as a symbolic link, a junction and a
/// mount point do. Any other reparse point, such as a cloud-sync placeholder or a compressed
/// program, is the file or folder that it seems. A reparse point whose tag cannot be told (0, which
/// no reparse point has) counts as a link.
bool is_link_reparse_point(std::uint32_t attributes, std::uint32_t reparse_tag);

}  // namespace orlint::platform
