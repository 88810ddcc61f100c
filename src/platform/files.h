#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/path.h"

// Files and folders. Every failure is the system's own text, with nothing added.
namespace orlint::platform {

/// The path that a text from outside means. Backslashes separate on every system; a text with a
/// NUL in it gives the empty path, which names no file.
Path local_path(std::string_view text);

/// `path` as UTF-8, with U+FFFD for whatever has no text form.
std::string path_text(const Path& path);

/// The data root. Fails with "unknown path". Like the next, it may not exist yet.
Result<Path> app_data_folder();
/// The application's folder for what stays on this machine, apart from the data root.
Result<Path> app_local_data_folder();
Result<Path> temp_folder();
/// The file of the running program.
Result<Path> program_path();

struct FileInfo {
  bool is_file;
  bool is_folder;
  std::uint64_t size;
};

/// Follows links.
Result<FileInfo> file_info(const Path& path);
/// Whether `path` itself is a symbolic link or, on Windows, a junction or a mount point, rather
/// than what it leads to (see `is_link_reparse_point`). False for what is missing.
bool is_link(const Path& path);
/// Whether `file_info` succeeds.
bool path_exists(const Path& path);
/// The absolute path of something that exists, without links, "." or "..".
Result<Path> real_path(const Path& path);
/// The full paths of a folder's entries, in the system's order.
Result<std::vector<Path>> list_folder(const Path& folder);

/// Creates `folder` and its missing parents.
Result<void> create_folders(const Path& folder);
/// Removes a file, but never a folder. A missing one is no failure.
Result<void> remove_file(const Path& file);
/// How long a removal may wait for a file that is held for a moment.
enum class Patience {
  some,  ///< A little, as a virus scanner or the search indexer holds a new file on Windows.
  none,  ///< Not at all: what cannot go at once waits for a later try.
};
/// Removes a file or a folder with all in it, following no link and entering nothing mounted in
/// it, which stays as it is with the folders that hold it. A missing one is no failure. What cannot
/// go is passed over, so that the rest goes now, and the first failure is answered.
Result<void> remove_tree(const Path& path, Patience patience = Patience::some);
/// Renames a file or folder in one step, replacing a file at `to`.
Result<void> move_path(const Path& from, const Path& to);
/// Fails while `program` runs, as the system would refuse to write to it.
Result<void> require_not_running(const Path& program);
/// Fails while a program in the tree at `path` runs, or while a file in it is held open in a way
/// that would stop its deletion. Follows no link, and looks into nothing mounted in it.
Result<void> require_tree_not_in_use(const Path& path);

enum class FileMode {
  plain,
  program,  ///< May be run.
  secret,   ///< Only its owner may read it, from the moment it exists.
};

/// An open file, which no started program inherits.
class File {
 public:
  /// For reading, while others may still read, write and delete it. Only a regular file, reached
  /// through links or not: anything else (a folder, a named pipe, a socket, a device) fails at once
  /// with `not_a_regular_file`, without waiting for a writer and without reading it.
  static Result<File> open(const Path& path);
  /// For writing. Fails if anything is at `path`.
  static Result<File> create(const Path& path, FileMode mode);

  File(File&& other) noexcept
      : handle_(std::exchange(other.handle_, kClosed)), opened_size_(other.opened_size_) {}
  File& operator=(File&&) = delete;
  ~File() { close(); }

  /// Gives the part of `buffer` that was filled, which is empty at the end of the file.
  Result<std::string_view> read(std::span<char> buffer);
  Result<void> write(std::string_view bytes);
  /// What the file had when it was opened for reading; 0 for one that was created.
  std::uint64_t opened_size() const { return opened_size_; }
  /// Waits until what was written is on the disk.
  Result<void> flush();
  void close();

 private:
  static constexpr std::intptr_t kClosed = -1;

  explicit File(std::intptr_t handle, std::uint64_t opened_size = 0)
      : handle_(handle), opened_size_(opened_size) {}

  std::intptr_t handle_;
  std::uint64_t opened_size_;
};

/// Takes the next piece of a stream; its failure ends the stream.
using ByteSink = std::function<Result<void>(std::string_view)>;

/// The failure of `File::open` for what is there but is no regular file.
std::unexpected<std::string> not_a_regular_file(const Path& path);

/// Hands a regular file to `sink` in pieces of at most 64 KiB, no more than the size that it had
/// when it was opened. A file that gives its size as 0, as the system's own pseudo-files do, is
/// read to its end.
Result<void> stream_file(const Path& path, const ByteSink& sink);
/// The same, whole.
Result<std::string> read_file(const Path& path);
/// The same, for a file that may hold no more than `most_bytes`: one that holds more fails at once
/// with "{path} is too large", and is not read.
Result<std::string> read_file(const Path& path, std::uint64_t most_bytes);

/// Where a `StagedFile` for `target` waits for its commit.
Path staged_path(const Path& target);

/// A file that is written beside its target and takes the target's place only on `commit`, so that
/// whoever looks, and whenever the process dies, the target is the old file or the whole new one.
/// Uncommitted, it is removed. Only one may exist for a target at a time.
class StagedFile {
 public:
  static Result<StagedFile> create(const Path& target, FileMode mode = FileMode::plain);

  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&&) = delete;
  ~StagedFile();

  Result<void> write(std::string_view bytes) { return file_.write(bytes); }
  /// Optional: does the slow part of `commit` ahead of it.
  Result<void> flush() { return file_.flush(); }
  Result<void> commit();

 private:
  StagedFile(Path target, Path staged, File file);

  Path target_;
  Path staged_;  ///< Empty once there is nothing to remove.
  File file_;
};

/// A `StagedFile` that holds `bytes` and is flushed. Creates its folder first.
Result<StagedFile> stage_file(const Path& path, std::string_view bytes,
                              FileMode mode = FileMode::plain);

/// `stage_file`, committed.
Result<void> write_file(const Path& path, std::string_view bytes, FileMode mode = FileMode::plain);

/// Replaces `to` with a copy of `from` through a `StagedFile`. The two may be the same file.
Result<void> copy_file(const Path& from, const Path& to);

}  // namespace orlint::platform
