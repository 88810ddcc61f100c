#include <bit>

#include "platform/windows/win32.h"
#include "support/fixture.h"

#include <winioctl.h>

namespace orlint::test {
namespace {

using UnixFileName = char* (*)(const wchar_t*);

/// Wine's own way to name a file as its Unix side does; null elsewhere.
UnixFileName wine_unix_file_name() {
  return std::bit_cast<UnixFileName>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name"));
}

std::string unix_name(const Path& path) {
  const auto to_unix = wine_unix_file_name();
  if (!to_unix) throw std::runtime_error("not under Wine");
  const std::unique_ptr<char, decltype([](char* name) { HeapFree(GetProcessHeap(), 0, name); })>
      name(to_unix(path.c_str()));
  if (!name) throw std::runtime_error("no Unix name for " + platform::path_text(path));
  return name.get();
}

/// Runs a program of Wine's Unix side, which Wine 8 starts, but whose exit it does not tell.
void run_on_unix_side(const std::string& command_line, const std::function<bool()>& is_done) {
  auto line = platform::to_utf16(command_line);
  STARTUPINFOW startup{.cb = sizeof startup};
  PROCESS_INFORMATION process{};
  must(platform::check(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                      nullptr, &startup, &process)));
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (!eventually(is_done)) throw std::runtime_error("did not run: " + command_line);
}

std::string quoted(const std::string& text) {
  return '"' + text + '"';
}

}  // namespace

// Wine 8 makes neither symbolic links nor junctions (CreateSymbolicLinkW answers success and makes
// nothing), but it shows the Unix side's links as reparse points, and its named pipes as pipes.
void make_link(const Path& target, const Path& link) {
  run_on_unix_side("/bin/ln -s " + quoted(unix_name(target)) + ' ' + quoted(unix_name(link)),
                   [&] { return platform::is_link(link) || platform::path_exists(link); });
}

void make_pipe(const Path& path) {
  run_on_unix_side("/usr/bin/mkfifo " + quoted(unix_name(path)), [&] { return is_pipe(path); });
}

bool is_pipe(const Path& path) {
  WIN32_FIND_DATAW entry{};
  const platform::Owned<HANDLE, FindClose> search(
      platform::valid_or_null(FindFirstFileW(path.c_str(), &entry)));
  if (!search) return false;
  const platform::Handle opened(platform::valid_or_null(
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, 0, nullptr)));
  return opened && GetFileType(opened.get()) == FILE_TYPE_PIPE;
}

void remove_odd_file(const Path& path) {
  run_on_unix_side("/bin/rm " + quoted(unix_name(path)),
                   [&] { return !platform::path_exists(path) && !platform::is_link(path); });
}

bool moves_links_themselves() {
  return wine_unix_file_name() == nullptr;
}

Path null_device() {
  return R"(Z:\dev\null)";
}

void open_and_close_writer(const Path& pipe) {
  const platform::Handle writer(platform::valid_or_null(
      CreateFileW(pipe.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, 0, nullptr)));
  EXPECT_TRUE(writer);
}

void resize_sparsely(const Path& file, std::uint64_t size) {
  const platform::Handle opened(platform::valid_or_null(
      CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)));
  ASSERT_TRUE(opened) << file;
  DWORD answered = 0;
  // Without it the system would set the room aside; Wine has no need of it.
  DeviceIoControl(opened.get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &answered, nullptr);
  const LARGE_INTEGER end{.QuadPart = static_cast<LONGLONG>(size)};
  ASSERT_TRUE(SetFilePointerEx(opened.get(), end, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(opened.get()));
}

}  // namespace orlint::test
