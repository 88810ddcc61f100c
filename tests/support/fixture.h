#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/json/value.hpp>
#include <future>
#include <map>

#include "platform/file_change.h"
#include "store/data_root.h"
#include "store/messages.h"

namespace orlint {
inline std::ostream& operator<<(std::ostream& out, const Path& path) {
  return out << platform::path_text(path);
}
}  // namespace orlint

namespace orlint::test {

using Arguments = boost::json::object;

/// The value of a step that must succeed; a failure ends the test.
template <class T>
T must(Result<T> result) {
  if (!result) throw std::runtime_error(result.error());
  return *std::move(result);
}

/// The message of a failure, or "(no failure)".
template <class T>
std::string failure_of(const Result<T>& result) {
  return result ? "(no failure)" : result.error();
}

/// Waits until `condition` holds; false if it does not within half a minute.
bool eventually(const std::function<bool()>& condition);

/// A new folder, with a blank and letters beyond ASCII in its path, that goes with this object.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  const Path& path() const { return path_; }
  /// Writes a file, with its folders, and gives its path.
  Path write(const Path& name, std::string_view bytes) const;

 private:
  Path path_;
};

std::string contents(const Path& file);
/// Sorted.
Texts names_in(const Path& folder);

/// Makes `link` a symbolic link to `target`, a file or a folder; under Wine one of its Unix side.
void make_link(const Path& target, const Path& link);
/// Makes a named pipe at `path`.
void make_pipe(const Path& path);
bool is_pipe(const Path& path);
/// Removes a named pipe or a link, which Wine cannot do itself.
void remove_odd_file(const Path& path);
/// Whether a move of a link moves the link, as on Linux and Windows, rather than what it leads to,
/// as Wine does.
bool moves_links_themselves();
/// The system's device that reads as empty.
Path null_device();
/// Lets a reader that waits for a writer of `pipe` go on, to the pipe's end.
void open_and_close_writer(const Path& pipe);
/// Makes `file` hold `size` bytes, the new ones zero and, where the disk can, taking no room.
void resize_sparsely(const Path& file, std::uint64_t size);

/// Calls `look` before each rename and each removal of a file or folder, while it lives.
class FileChangeWatch {
 public:
  using Look = std::function<void(platform::FileChange, const Path&)>;

  explicit FileChangeWatch(Look look);
  FileChangeWatch(const FileChangeWatch&) = delete;
  FileChangeWatch& operator=(const FileChangeWatch&) = delete;
  ~FileChangeWatch();
};

/// The files below a folder, by their paths within it, with what they hold.
using FileTree = std::map<std::string, std::string>;
FileTree tree_of(const Path& folder);
/// Makes `folder` hold `tree` and nothing else.
void lay_out(const Path& folder, const FileTree& tree);

/// The bytes of a program that runs until it is ended. Each `mark` gives another build of it.
std::string sample_tool(std::string_view mark = "");
/// The bytes of an installer that puts the sample tool in bin/Sample.exe. Named "failing-setup.exe"
/// it then exits with 2; named "empty-setup.exe" it leaves only an uninstaller.
std::string sample_installer();

/// A launcher with a data root of its own, driven through the command table.
class LauncherTest : public testing::Test {
 protected:
  LauncherTest();
  ~LauncherTest() override;

  /// The answer as JSON text, or the message.
  Result<std::string> invoke(std::string_view command, const Arguments& arguments = {});
  /// The answer of a command that must succeed.
  boost::json::value call(std::string_view command, const Arguments& arguments = {});
  /// The message of a command that must fail.
  std::string refusal(std::string_view command, const Arguments& arguments = {});

  void sign_in(bool is_admin = true);
  /// The arguments with which `upload_release` takes `bytes` as a build of FerryMoth.
  Arguments upload_of(const std::string& version, const std::string& filename,
                      std::string_view bytes);
  void upload(const std::string& version, const std::string& filename, std::string_view bytes);
  Product stored_product(const std::string& id = "ferrymoth");
  ProductStatus status();

  const Arguments ferrymoth_{{"productId", "ferrymoth"}};
  TempFolder folder_;
  AppHandle app_;
  StorePaths paths_;
  Texts progress_;  ///< Each "install-progress" event, as in "preparing 5".
  std::promise<int> exit_code_;
};

/// `arguments` with `changes` put over them.
Arguments with(Arguments arguments, const Arguments& changes);

}  // namespace orlint::test
