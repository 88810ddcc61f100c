#include "platform/windows/win32.h"

#include <objbase.h>

#include <array>

#include "base/text.h"

namespace orlint::platform {

std::wstring to_utf16(std::string_view text) {
  const auto length = static_cast<int>(text.size());
  std::wstring wide(text.size(), L'\0');
  const int written = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), length);
  wide.resize(static_cast<std::size_t>(written));
  return wide;
}

std::string to_utf8(std::wstring_view text) {
  const auto length = static_cast<int>(text.size());
  std::string narrow(text.size() * 3, '\0');
  const int written = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(),
                                          length * 3, nullptr, nullptr);
  narrow.resize(static_cast<std::size_t>(written));
  return narrow;
}

std::string error_text(DWORD code, HMODULE module) {
  const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
                      (module ? FORMAT_MESSAGE_FROM_HMODULE : 0);
  std::array<wchar_t, 1024> text;
  const DWORD length = FormatMessageW(flags, module, code, 0, text.data(), text.size(), nullptr);
  if (length == 0) return "Windows error " + std::to_string(code);
  return trim(to_utf8({text.data(), length}));
}

ComApartment::ComApartment()
    : entered_(
          SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}

ComApartment::~ComApartment() {
  if (entered_) CoUninitialize();
}

}  // namespace orlint::platform
