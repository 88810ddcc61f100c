#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/text.h"
#include "platform/file_change.h"
#include "platform/linux/posix.h"

orlint::Path::Native orlint::Path::to_native(std::string_view text) {
  return Native(text);
}

namespace orlint::platform {
namespace {

namespace fs = std::filesystem;

Result<void> outcome_of(std::error_code error) {
  if (error) return fail(error.message());
  return {};
}

mode_t permissions(FileMode mode) {
  if (mode == FileMode::secret) return 0600;
  return mode == FileMode::program ? 0777 : 0666;
}

int descriptor(std::intptr_t handle) {
  return static_cast<int>(handle);
}

}  // namespace

std::string path_text(const Path& path) {
  return to_valid_utf8(path.native());
}

Result<FileInfo> file_info(const Path& path) {
  struct stat info{};
  TRY(check(stat(path.c_str(), &info)));
  return FileInfo{.is_file = S_ISREG(info.st_mode),
                  .is_folder = S_ISDIR(info.st_mode),
                  .size = static_cast<std::uint64_t>(info.st_size)};
}

bool is_link(const Path& path) {
  struct stat info{};
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

Result<Path> real_path(const Path& path) {
  std::error_code error;
  const auto real = fs::canonical(path.native(), error);
  TRY(outcome_of(error));
  return real.native();
}

Result<std::vector<Path>> list_folder(const Path& folder) {
  std::error_code error;
  std::vector<Path> entries;
  for (fs::directory_iterator entry(folder.native(), error), end; entry != end;
       entry.increment(error)) {
    entries.emplace_back(entry->path().native());
  }
  TRY(outcome_of(error));
  return entries;
}

Result<void> create_folders(const Path& folder) {
  std::error_code error;
  fs::create_directories(folder.native(), error);
  return outcome_of(error);
}

Result<void> remove_file(const Path& file) {
  before_file_change(FileChange::removal, file);
  if (unlink(file.c_str()) == 0 || errno == ENOENT) return {};
  return system_error();
}

Result<void> move_path(const Path& from, const Path& to) {
  before_file_change(FileChange::rename, from);
  return check(rename(from.c_str(), to.c_str()));
}

Result<void> require_not_running(const Path& program) {
  const int probe = open(program.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (probe != -1) return check(close(probe));
  if (errno == ETXTBSY) return system_error();
  return {};
}

Result<File> File::open(const Path& path) {
  // Without the wait for a writer that a named pipe would make; a regular file ignores the flag.
  const int opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (opened == -1) {
    const auto failure = system_error();
    // A socket, or a device without its driver, refuses with a text that names nothing.
    if (const auto info = file_info(path); info && !info->is_file) return not_a_regular_file(path);
    return failure;
  }
  File file(opened);
  struct stat info{};
  TRY(check(fstat(opened, &info)));
  if (!S_ISREG(info.st_mode)) return not_a_regular_file(path);
  file.opened_size_ = static_cast<std::uint64_t>(info.st_size);
  return file;
}

Result<File> File::create(const Path& path, FileMode mode) {
  const int created =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions(mode));
  TRY(check(created));
  return File(created);
}

Result<std::string_view> File::read(std::span<char> buffer) {
  const auto count =
      uninterrupted([&] { return ::read(descriptor(handle_), buffer.data(), buffer.size()); });
  TRY(check(count));
  return std::string_view(buffer.data(), static_cast<std::size_t>(count));
}

Result<void> File::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const auto count =
        uninterrupted([&] { return ::write(descriptor(handle_), bytes.data(), bytes.size()); });
    TRY(check(count));
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return {};
}

Result<void> File::flush() {
  return check(fsync(descriptor(handle_)));
}

void File::close() {
  if (handle_ != kClosed) ::close(descriptor(std::exchange(handle_, kClosed)));
}

}  // namespace orlint::platform
