#include "platform/reparse_point.h"

namespace orlint::platform {
namespace {

// As the Windows headers name them, which are not at hand on every system.
constexpr std::uint32_t kReparsePointAttribute = 0x400;   // FILE_ATTRIBUTE_REPARSE_POINT
constexpr std::uint32_t kNameSurrogateBit = 0x2000'0000;  // IsReparseTagNameSurrogate

}  // namespace

bool is_link_reparse_point(std::uint32_t attributes, std::uint32_t reparse_tag) {
  if (!(attributes & kReparsePointAttribute)) return false;
  return reparse_tag == 0 || (reparse_tag & kNameSurrogateBit) != 0;
}

}  // namespace orlint::platform
