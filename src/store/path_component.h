#pragma once

#include <string_view>

namespace orlint {

/// Whether `text` names one ordinary entry of a folder, on Windows as on Linux. Every text from
/// outside (the page, the cloud, a stored file) passes this before it becomes part of a path.
bool is_plain_component(std::string_view text);

}  // namespace orlint
