#include "platform/windows/desktop/page_response.h"

#include <shlwapi.h>

namespace orlint::platform {
namespace {

/// The runtime keeps a stream for as long as it likes, and an open file cannot be replaced. So
/// files up to this size, such as icons, are handed over as a copy.
constexpr std::uint64_t kLargestCopiedFile = 8 << 20;

Result<ComPtr<IStream>> open_body(const std::string& bytes) {
  ComPtr<IStream> stream;
  stream.Attach(SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()),
                                  static_cast<UINT>(bytes.size())));
  if (!stream) return fail(error_text(ERROR_OUTOFMEMORY));
  return stream;
}

Result<ComPtr<IStream>> open_body(const Path& file) {
  const auto info = TRY(file_info(file));
  if (info.size <= kLargestCopiedFile) {
    const auto bytes = TRY(read_file(file));
    return open_body(bytes);
  }
  ComPtr<IStream> stream;
  TRY(check_com(SHCreateStreamOnFileEx(file.c_str(), STGM_READ | STGM_SHARE_DENY_NONE,
                                       FILE_ATTRIBUTE_NORMAL, FALSE, nullptr, &stream)));
  return stream;
}

std::wstring header_lines(const ResourceResponse& response) {
  auto lines = "Content-Type: " + response.content_type;
  for (const auto& [name, value] : response.headers) {
    lines.append("\r\n").append(name).append(": ").append(value);
  }
  return to_utf16(lines);
}

}  // namespace

Result<ComPtr<webview2::WebResourceResponse>> make_response(webview2::Environment& environment,
                                                            const ResourceResponse& response) {
  const auto body = std::visit([](const auto& source) { return open_body(source); }, response.body);
  // A request that got no answer at all would be sent on to the network.
  const int status = body ? response.status : 500;
  const auto reason = body ? to_utf16(response.reason) : L"Internal Server Error";
  ComPtr<webview2::WebResourceResponse> made;
  TRY(check_com(environment.create_web_resource_response(body ? body->Get() : nullptr, status,
                                                         reason.c_str(),
                                                         header_lines(response).c_str(), &made)));
  return made;
}

}  // namespace orlint::platform
