#include "platform/process.h"

#include <algorithm>

#include "base/text.h"
#include "platform/windows/win32.h"

#include <shellapi.h>
#include <tlhelp32.h>

namespace orlint::platform {
namespace {

std::wstring with_backslashes(const Path& path) {
  return path.preferred().native();
}

/// `arguments` follow the quoted program on the command line as they stand.
Result<Handle> create_process(const Path& program, const std::wstring& arguments,
                              const wchar_t* folder) {
  const auto file = with_backslashes(program);
  auto command_line = L'"' + file + L'"' + arguments;
  STARTUPINFOW startup{.cb = sizeof startup};
  PROCESS_INFORMATION started{};
  TRY(check(CreateProcessW(file.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           folder, &startup, &started)));
  const Handle thread(started.hThread);
  return Handle(started.hProcess);
}

std::string shell_error_text(INT_PTR code) {
  switch (code) {
    case 0:
      return "Out of memory or resources";
    case SE_ERR_FNF:
      return "File not found";
    case SE_ERR_ACCESSDENIED:
      return "Access denied (UAC cancelled?)";
    case SE_ERR_OOM:
      return "Out of memory";
    case SE_ERR_NOASSOC:
      return "No association";
    default:
      return "ShellExecute error " + std::to_string(code);
  }
}

}  // namespace

std::vector<RunningProcess> list_processes() {
  std::vector<RunningProcess> processes;
  const Handle snapshot(valid_or_null(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0)));
  std::wstring image(kLongestPath, L'\0');
  PROCESSENTRY32W entry{.dwSize = sizeof entry};
  for (bool more = snapshot && Process32FirstW(snapshot.get(), &entry); more;
       more = Process32NextW(snapshot.get(), &entry)) {
    const Handle process(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
    DWORD length = kLongestPath;
    if (process && QueryFullProcessImageNameW(process.get(), 0, image.data(), &length)) {
      processes.push_back({entry.th32ProcessID, to_utf8({image.data(), length})});
    }
  }
  return processes;
}

std::string comparable_path(std::string_view path) {
  constexpr std::string_view kLongPrefix = R"(\\?\)";
  while (path.starts_with(kLongPrefix)) path.remove_prefix(kLongPrefix.size());
  auto comparable = to_lower(path);
  std::ranges::replace(comparable, '/', '\\');
  while (comparable.ends_with('\\')) comparable.pop_back();
  return comparable;
}

std::vector<ProcessId> processes_using(const Path& folder) {
  std::vector<std::string> prefixes{comparable_path(path_text(folder)) + '\\'};
  if (const auto real = real_path(folder)) {
    prefixes.push_back(comparable_path(path_text(*real)) + '\\');
  }
  std::vector<ProcessId> ids;
  for (const auto& process : list_processes()) {
    const auto program = comparable_path(process.program);
    const auto is_below = [&](const auto& prefix) { return program.starts_with(prefix); };
    if (process.id != GetCurrentProcessId() && std::ranges::any_of(prefixes, is_below)) {
      ids.push_back(process.id);
    }
  }
  return ids;
}

std::unexpected<std::string> program_in_use() {
  return fail(error_text(ERROR_SHARING_VIOLATION));
}

Termination terminate_process(ProcessId id) {
  const Handle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
  if (!process) return Termination::not_opened;
  if (!TerminateProcess(process.get(), 1)) return Termination::refused;
  WaitForSingleObject(process.get(), static_cast<DWORD>(kTerminationWait.count()));
  return Termination::ended;
}

Result<void> start_program(const Path& program, const Path& folder) {
  TRY(create_process(program, L"", with_backslashes(folder).c_str()));
  return {};
}

Result<void> start_program_elevated(const Path& program, const Path& folder) {
  const ComApartment for_shell_extensions;
  const auto code = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"runas", with_backslashes(program).c_str(), nullptr,
                    with_backslashes(folder).c_str(), SW_SHOWNORMAL));
  if (code > 32) return {};
  return fail(shell_error_text(code));
}

Result<std::int32_t> run_silent_installer(const Path& installer, const Path& folder) {
  // NSIS takes all that follows "/D=" as the folder, and ignores the option when it is quoted.
  const auto process =
      TRY(create_process(installer, L" /S /D=" + with_backslashes(folder), nullptr));
  TRY(check(WaitForSingleObject(process.get(), INFINITE) == WAIT_OBJECT_0));
  DWORD code = 0;
  TRY(check(GetExitCodeProcess(process.get(), &code)));
  return static_cast<std::int32_t>(code);
}

std::optional<std::string> environment_value(const std::string& name) {
  // From the system's block: the C runtime's copy may have passed through the ANSI code page.
  const auto wide_name = to_utf16(name);
  std::wstring value;
  for (DWORD size = 256;;) {
    value.resize(size);
    const DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), size);
    if (length == 0) return std::nullopt;  // Unset, or empty.
    if (length < size) {
      value.resize(length);
      return to_utf8(value);
    }
    size = length;
  }
}

}  // namespace orlint::platform
