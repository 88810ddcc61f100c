#include "platform/files.h"

#include <algorithm>
#include <array>

#include "platform/file_change.h"
#include "platform/reparse_point.h"
#include "platform/windows/win32.h"

#include <sddl.h>

orlint::Path::Native orlint::Path::to_native(std::string_view text) {
  return platform::to_utf16(text);
}

namespace orlint::platform {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr std::wstring_view kLongPrefix = LR"(\\?\)";
constexpr std::wstring_view kLongSharePrefix = LR"(\\?\UNC\)";

/// `path` as Win32 takes it: a long one only with a prefix, which in turn allows no ".." or "/".
std::wstring native(const Path& path) {
  constexpr std::size_t kLongestPlainFolder = MAX_PATH - 13;
  const auto& plain = path.native();
  if (plain.size() <= kLongestPlainFolder || plain.starts_with(kLongPrefix)) return plain;
  std::wstring full(GetFullPathNameW(plain.c_str(), 0, nullptr, nullptr), L'\0');
  full.resize(
      GetFullPathNameW(plain.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
  if (full.starts_with(LR"(\\)")) return std::wstring(kLongSharePrefix) + full.substr(2);
  return std::wstring(kLongPrefix) + full;
}

Path without_long_prefix(const std::wstring& path) {
  if (path.starts_with(kLongSharePrefix)) return LR"(\\)" + path.substr(kLongSharePrefix.size());
  return path.starts_with(kLongPrefix) ? path.substr(kLongPrefix.size()) : path;
}

Result<Handle> open_handle(const Path& path, DWORD access, DWORD disposition, DWORD flags,
                           SECURITY_ATTRIBUTES* security = nullptr) {
  const auto name = native(path);
  Handle handle(valid_or_null(
      CreateFileW(name.c_str(), access, kShareAll, security, disposition, flags, nullptr)));
  if (!handle) return last_error();
  return handle;
}

/// Opens a file or folder, through any link, only to ask about it.
Result<Handle> open_for_query(const Path& path) {
  return open_handle(path, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
}

/// The reparse tag of `name` itself, or 0 when it cannot be told, as Wine does not tell it.
DWORD reparse_tag_of(const std::wstring& name) {
  const Handle handle(valid_or_null(
      CreateFileW(name.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr)));
  FILE_ATTRIBUTE_TAG_INFO info{};
  if (!handle ||
      !GetFileInformationByHandleEx(handle.get(), FileAttributeTagInfo, &info, sizeof info)) {
    return 0;
  }
  return info.ReparseTag;
}

/// Whether `name`, which has these attributes, leads elsewhere.
bool is_link_named(const std::wstring& name, DWORD attributes) {
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return false;
  }
  return is_link_reparse_point(attributes, reparse_tag_of(name));
}

bool is_missing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

/// Virus scanners and the search indexer hold new files for a moment, so a refusal is not taken as
/// final at once, unless the caller would rather try again later.
Result<void> with_patience(auto call, Patience patience = Patience::some) {
  for (DWORD pause = 1; !call(); pause *= 2) {
    const DWORD error = GetLastError();
    const bool may_pass = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
                          error == ERROR_DIR_NOT_EMPTY;
    if (!may_pass || patience == Patience::none || pause > 512) return fail(error_text(error));
    Sleep(pause);
  }
  return {};
}

Result<void> delete_file(const std::wstring& name, Patience patience) {
  return with_patience([&] { return DeleteFileW(name.c_str()) || is_missing(GetLastError()); },
                       patience);
}

/// Grants all rights to the current user and none to anyone else.
Result<Owned<void*, LocalFree>> owner_only_descriptor() {
  HANDLE token = nullptr;
  TRY(check(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)));
  const Handle token_owner(token);
  struct {
    TOKEN_USER user;
    std::array<BYTE, SECURITY_MAX_SID_SIZE> room_for_sid;
  } account{};
  DWORD size = 0;
  TRY(check(GetTokenInformation(token, TokenUser, &account, sizeof account, &size)));
  wchar_t* sid = nullptr;
  TRY(check(ConvertSidToStringSidW(account.user.User.Sid, &sid)));
  const Owned<wchar_t*, LocalFree> sid_owner(sid);

  const auto rules = L"D:P(A;;FA;;;" + std::wstring(sid) + L")";
  void* descriptor = nullptr;
  TRY(check(ConvertStringSecurityDescriptorToSecurityDescriptorW(rules.c_str(), SDDL_REVISION_1,
                                                                 &descriptor, nullptr)));
  return Owned<void*, LocalFree>(descriptor);
}

HANDLE as_handle(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

DWORD piece_size(std::size_t size) {
  return static_cast<DWORD>(std::min<std::size_t>(size, 1 << 24));
}

}  // namespace

std::string path_text(const Path& path) {
  return to_utf8(path.native());
}

Result<FileInfo> file_info(const Path& path) {
  const auto handle = TRY(open_for_query(path));
  // What a link may lead to, a device or a pipe, has no file information, but it is there.
  if (GetFileType(handle.get()) != FILE_TYPE_DISK) return FileInfo{};
  BY_HANDLE_FILE_INFORMATION info{};
  TRY(check(GetFileInformationByHandle(handle.get(), &info)));
  const bool is_folder = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
  return FileInfo{.is_file = !is_folder,
                  .is_folder = is_folder,
                  .size = std::uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow};
}

bool is_link(const Path& path) {
  const auto name = native(path);
  return is_link_named(name, GetFileAttributesW(name.c_str()));
}

Result<Path> real_path(const Path& path) {
  const auto handle = TRY(open_for_query(path));
  const auto real = TRY(ask_path([&](wchar_t* buffer) {
    return GetFinalPathNameByHandleW(handle.get(), buffer, kLongestPath, 0);
  }));
  return without_long_prefix(real);
}

Result<std::vector<Path>> list_folder(const Path& folder) {
  const auto pattern = native(folder / "*");
  WIN32_FIND_DATAW entry{};
  const Owned<HANDLE, FindClose> search(valid_or_null(FindFirstFileW(pattern.c_str(), &entry)));
  if (!search) return last_error();
  std::vector<Path> entries;
  do {
    const std::wstring_view name = entry.cFileName;
    if (name != L"." && name != L"..") entries.push_back(folder / name);
  } while (FindNextFileW(search.get(), &entry));
  TRY(check(GetLastError() == ERROR_NO_MORE_FILES));
  return entries;
}

Result<void> create_folders(const Path& folder) {
  const auto is_there = [&] { return file_info(folder).value_or(FileInfo{}).is_folder; };
  if (is_there()) return {};
  if (folder.has_relative_path() && folder.has_parent_path()) {
    TRY(create_folders(folder.parent_path()));
  }
  const auto name = native(folder);
  const auto created = check(CreateDirectoryW(name.c_str(), nullptr));
  return is_there() ? Result<void>() : created;
}

Result<void> remove_file(const Path& file) {
  before_file_change(FileChange::removal, file);
  return delete_file(native(file), Patience::some);
}

Result<void> remove_tree(const Path& path, Patience patience) {
  before_file_change(FileChange::removal, path);
  const auto name = native(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return check(is_missing(GetLastError()));
  if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return delete_file(name, patience);
  if (!is_link_named(name, attributes)) {
    // What cannot go yet keeps its folders, and nothing else.
    Result<void> first_failure;
    const auto entries = TRY(list_folder(path));
    for (const auto& entry : entries) {
      auto removed = remove_tree(entry, patience);
      if (first_failure) first_failure = std::move(removed);
    }
    TRY(first_failure);
  }
  return with_patience([&] { return RemoveDirectoryW(name.c_str()); }, patience);
}

Result<void> move_path(const Path& from, const Path& to) {
  before_file_change(FileChange::rename, from);
  const auto source = native(from);
  const auto target = native(to);
  return with_patience([&] {
    return MoveFileExW(source.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  });
}

Result<void> require_not_running(const Path& program) {
  const auto name = native(program);
  return with_patience([&] {
    const Handle probe(valid_or_null(
        CreateFileW(name.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr)));
    return probe || GetLastError() != ERROR_SHARING_VIOLATION;
  });
}

Result<void> require_tree_not_in_use(const Path& path) {
  const auto name = native(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return check(is_missing(GetLastError()));
  if (is_link_named(name, attributes)) return {};
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    const auto entries = TRY(list_folder(path));
    for (const auto& entry : entries) TRY(require_tree_not_in_use(entry));
    return {};
  }
  // A holder that does not share deletion stops it, and so does a running image.
  TRY(with_patience([&] {
    const Handle probe(valid_or_null(
        CreateFileW(name.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr)));
    return probe || GetLastError() != ERROR_SHARING_VIOLATION;
  }));
  return require_not_running(path);
}

Result<File> File::open(const Path& path) {
  auto opened = open_handle(path, GENERIC_READ, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN);
  if (!opened) {
    // A folder refuses to be opened as a file with "Access is denied".
    if (const auto info = file_info(path); info && !info->is_file) return not_a_regular_file(path);
    return std::unexpected(opened.error());
  }
  auto handle = *std::move(opened);
  // A link may lead to a device or a pipe; Wine also shows a Unix named pipe as one.
  if (GetFileType(handle.get()) != FILE_TYPE_DISK) return not_a_regular_file(path);
  LARGE_INTEGER size{};
  TRY(check(GetFileSizeEx(handle.get(), &size)));
  return File(reinterpret_cast<std::intptr_t>(handle.release()),
              static_cast<std::uint64_t>(size.QuadPart));
}

Result<File> File::create(const Path& path, FileMode mode) {
  Owned<void*, LocalFree> descriptor;
  if (mode == FileMode::secret) descriptor = TRY(owner_only_descriptor());
  SECURITY_ATTRIBUTES security{sizeof security, descriptor.get(), FALSE};
  auto handle = TRY(open_handle(path, GENERIC_WRITE, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, &security));
  return File(reinterpret_cast<std::intptr_t>(handle.release()));
}

Result<std::string_view> File::read(std::span<char> buffer) {
  DWORD count = 0;
  TRY(check(
      ReadFile(as_handle(handle_), buffer.data(), piece_size(buffer.size()), &count, nullptr)));
  return std::string_view(buffer.data(), count);
}

Result<void> File::write(std::string_view bytes) {
  for (DWORD count = 0; !bytes.empty(); bytes.remove_prefix(count)) {
    TRY(check(
        WriteFile(as_handle(handle_), bytes.data(), piece_size(bytes.size()), &count, nullptr)));
  }
  return {};
}

Result<void> File::flush() {
  return check(FlushFileBuffers(as_handle(handle_)));
}

void File::close() {
  if (handle_ != kClosed) CloseHandle(as_handle(std::exchange(handle_, kClosed)));
}

}  // namespace orlint::platform
