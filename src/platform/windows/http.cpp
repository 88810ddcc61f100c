#include "platform/http.h"

#include <charconv>

#include "platform/windows/win32.h"

#include <winhttp.h>

namespace orlint::platform {
namespace {

using Deadline = std::chrono::steady_clock::time_point;
using Internet = Owned<HINTERNET, WinHttpCloseHandle>;

std::unexpected<std::string> client_error(DWORD code) {
  return fail(error_text(code, GetModuleHandleW(L"winhttp.dll")));
}

Result<void> succeeded(BOOL answer) {
  if (!answer) return client_error(GetLastError());
  return {};
}

Result<Internet> opened(HINTERNET handle) {
  TRY(succeeded(handle != nullptr));
  return Internet(handle);
}

/// WinHTTP limits single waits only, so each wait is given what is left of the whole.
Result<void> limit_next_wait(HINTERNET request, Deadline deadline) {
  if (std::chrono::steady_clock::now() >= deadline) return client_error(ERROR_WINHTTP_TIMEOUT);
  int left = milliseconds_until(deadline);
  // A request under way may refuse a setting. It then keeps its earlier limit, and can go on.
  WinHttpSetTimeouts(request, left, left, left, left);
  WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &left, sizeof left);
  return {};
}

std::string header_value(HINTERNET request, DWORD header) {
  DWORD size = 0;
  WinHttpQueryHeaders(request, header, nullptr, nullptr, &size, nullptr);
  std::wstring value(size / sizeof(wchar_t), L'\0');
  if (!WinHttpQueryHeaders(request, header, nullptr, value.data(), &size, nullptr)) return {};
  return to_utf8({value.data(), size / sizeof(wchar_t)});
}

/// 0 when the header is missing.
template <class Number>
Number header_number(HINTERNET request, DWORD header) {
  const auto text = header_value(request, header);
  Number number = 0;
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number;
}

Result<void> send(HINTERNET request, Deadline deadline) {
  DWORD disabled =
      WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_AUTHENTICATION;
  TRY(succeeded(
      WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &disabled, sizeof disabled)));
  TRY(limit_next_wait(request, deadline));
  constexpr std::wstring_view kHeaders = L"Accept-Encoding: gzip";
  TRY(succeeded(WinHttpSendRequest(request, kHeaders.data(), kHeaders.size(), nullptr, 0, 0, 0)));
  TRY(limit_next_wait(request, deadline));
  return succeeded(WinHttpReceiveResponse(request, nullptr));
}

Result<void> receive_body(HINTERNET request, Deadline deadline, const ByteSink& sink) {
  const auto announced = header_number<std::uint64_t>(request, WINHTTP_QUERY_CONTENT_LENGTH);
  std::uint64_t received = 0;
  std::string buffer(64 * 1024, '\0');
  for (;;) {
    // Asking for more than has arrived would wait for it past the deadline.
    DWORD count = 0;
    TRY(limit_next_wait(request, deadline));
    TRY(succeeded(WinHttpQueryDataAvailable(request, &count)));
    count = std::clamp<DWORD>(count, 1, static_cast<DWORD>(buffer.size()));
    TRY(succeeded(WinHttpReadData(request, buffer.data(), count, &count)));
    if (count == 0) break;
    TRY(sink({buffer.data(), count}));
    received += count;
  }
  if (received >= announced) return {};
  return fail("the connection closed with " + std::to_string(announced - received) +
              " bytes missing");
}

}  // namespace

Result<void> http_get(const Url& url, Deadline deadline, const HttpHeadHandler& on_head) {
  const auto address = to_utf16(url.text.substr(0, url.text.find('#')));
  URL_COMPONENTSW parts{.dwStructSize = sizeof parts, .dwHostNameLength = 1, .dwUrlPathLength = 1};
  TRY(succeeded(WinHttpCrackUrl(address.c_str(), 0, 0, &parts)));
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  const std::wstring path_and_query(parts.lpszUrlPath, parts.dwUrlPathLength);

  const DWORD proxy =
      url.is_loopback ? WINHTTP_ACCESS_TYPE_NO_PROXY : WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY;
  const DWORD flags = WINHTTP_FLAG_ESCAPE_DISABLE | WINHTTP_FLAG_ESCAPE_DISABLE_QUERY |
                      (parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0);
  // Without an agent text WinHTTP sends no User-Agent, as the program sets no header of its own.
  const auto session = TRY(opened(WinHttpOpen(nullptr, proxy, nullptr, nullptr, 0)));
  const auto server = TRY(opened(WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0)));
  const auto request = TRY(opened(WinHttpOpenRequest(server.get(), L"GET", path_and_query.c_str(),
                                                     nullptr, nullptr, nullptr, flags)));
  TRY(send(request.get(), deadline));

  const auto sink =
      on_head({.status = header_number<int>(request.get(), WINHTTP_QUERY_STATUS_CODE),
               .location = header_value(request.get(), WINHTTP_QUERY_LOCATION),
               .content_encoding = header_value(request.get(), WINHTTP_QUERY_CONTENT_ENCODING)});
  if (!sink) return {};
  return receive_body(request.get(), deadline, sink);
}

}  // namespace orlint::platform
