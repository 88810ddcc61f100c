#include "store/path_component.h"

#include <algorithm>
#include <array>

#include "base/text.h"

namespace orlint {
namespace {

bool is_forbidden(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7F ||
         std::string_view(R"(/\:*?"<>|)").contains(c);
}

/// Windows takes these for devices in every folder, whatever extension follows.
bool is_device_name(std::string_view text) {
  constexpr std::array kNames = {"con", "prn", "aux", "nul", "conin$", "conout$"};
  constexpr std::array kPortNumbers = {
      "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "¹", "²", "³"};
  auto stem = to_lower(text.substr(0, text.find('.')));
  while (stem.ends_with(' ')) stem.pop_back();
  if (std::ranges::count(kNames, stem) > 0) return true;
  return (stem.starts_with("com") || stem.starts_with("lpt")) &&
         std::ranges::count(kPortNumbers, stem.substr(3)) > 0;
}

}  // namespace

bool is_plain_component(std::string_view text) {
  // The rule against a trailing dot also covers "." and "..".
  return !text.empty() && !text.ends_with('.') && !text.ends_with(' ') &&
         std::ranges::none_of(text, is_forbidden) && !is_device_name(text);
}

}  // namespace orlint
