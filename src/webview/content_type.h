#pragma once

#include <string_view>

namespace orlint::webview {

inline constexpr std::string_view kPlainBytes = "application/octet-stream";

/// The content type that a file's name or path stands for; `kPlainBytes` for an unknown kind.
std::string_view content_type(std::string_view name);

}  // namespace orlint::webview
