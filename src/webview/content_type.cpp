#include "webview/content_type.h"

#include <utility>

#include "base/text.h"

namespace orlint::webview {
namespace {

constexpr std::pair<std::string_view, std::string_view> kContentTypes[] = {
    {".html", "text/html"},   {".js", "text/javascript"}, {".css", "text/css"},
    {".woff2", "font/woff2"}, {".png", "image/png"},      {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},  {".gif", "image/gif"},      {".webp", "image/webp"},
    {".bmp", "image/bmp"},    {".ico", "image/x-icon"},   {".svg", "image/svg+xml"},
};

}  // namespace

std::string_view content_type(std::string_view name) {
  const auto lower = to_lower(name);
  for (const auto& [extension, type] : kContentTypes) {
    if (lower.ends_with(extension)) return type;
  }
  return kPlainBytes;
}

}  // namespace orlint::webview
