#include <array>

#include "platform/desktop.h"
#include "platform/windows/win32.h"

namespace orlint::platform {
namespace {

constexpr auto kRunKey = LR"(Software\Microsoft\Windows\CurrentVersion\Run)";
/// Where Windows notes that the user has switched an entry of the Run key off.
constexpr auto kApprovalKey =
    LR"(Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run)";

Result<void> check_registry(LSTATUS status) {
  if (status != ERROR_SUCCESS) return fail(error_text(static_cast<DWORD>(status)));
  return {};
}

Result<std::wstring> start_command() {
  const auto program = TRY(program_path());
  return L'"' + program.native() + L'"';
}

bool switched_off_by_user(const std::wstring& name) {
  std::array<BYTE, 12> approval{};
  DWORD size = approval.size();
  return RegGetValueW(HKEY_CURRENT_USER, kApprovalKey, name.c_str(), RRF_RT_REG_BINARY, nullptr,
                      approval.data(), &size) == ERROR_SUCCESS &&
         approval[0] % 2 == 1;
}

Result<void> remove_value(const wchar_t* key, const std::wstring& name) {
  const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, key, name.c_str());
  return check_registry(status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status);
}

/// With the closing NUL.
DWORD byte_size(const std::wstring& text) {
  return static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
}

}  // namespace

Result<bool> starts_at_login(const std::string& name) {
  const auto entry = to_utf16(name);
  const auto command = TRY(start_command());
  std::wstring stored(command.size() + 1, L'\0');
  DWORD size = byte_size(stored);
  const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, kRunKey, entry.c_str(), RRF_RT_REG_SZ,
                                      nullptr, stored.data(), &size);
  // An entry that is too long to be ours starts a copy in some other folder.
  if (status == ERROR_FILE_NOT_FOUND || status == ERROR_MORE_DATA) return false;
  TRY(check_registry(status));
  return lstrcmpiW(stored.c_str(), command.c_str()) == 0 && !switched_off_by_user(entry);
}

Result<void> set_start_at_login(const std::string& name, bool enabled) {
  const auto entry = to_utf16(name);
  TRY(remove_value(kApprovalKey, entry));
  if (!enabled) return remove_value(kRunKey, entry);
  const auto command = TRY(start_command());
  return check_registry(RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, entry.c_str(), REG_SZ,
                                        command.c_str(), byte_size(command)));
}

}  // namespace orlint::platform
