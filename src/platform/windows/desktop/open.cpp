#include "platform/desktop.h"
#include "platform/windows/win32.h"

#include <shellapi.h>

namespace orlint::platform {
namespace {

Result<void> hand_to_shell(const wchar_t* verb, const std::wstring& target) {
  SHELLEXECUTEINFOW request{.cbSize = sizeof(request),
                            .fMask = SEE_MASK_FLAG_NO_UI,
                            .lpVerb = verb,
                            .lpFile = target.c_str(),
                            .nShow = SW_SHOWNORMAL};
  return check(ShellExecuteExW(&request));
}

}  // namespace

Result<void> open_url(const std::string& url) {
  return hand_to_shell(L"open", to_utf16(url));
}

Result<void> open_path(const Path& path) {
  // Only folders know this verb, so no file can be run through it.
  return hand_to_shell(L"explore", path.native());
}

}  // namespace orlint::platform
