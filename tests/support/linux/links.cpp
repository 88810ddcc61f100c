#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/fixture.h"

namespace orlint::test {

void make_link(const Path& target, const Path& link) {
  std::filesystem::create_symlink(target.native(), link.native());
}

void make_pipe(const Path& path) {
  if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("no named pipe");
}

bool is_pipe(const Path& path) {
  struct stat info{};
  return lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

void remove_odd_file(const Path& path) {
  must(platform::remove_file(path));
}

bool moves_links_themselves() {
  return true;
}

Path null_device() {
  return "/dev/null";
}

void open_and_close_writer(const Path& pipe) {
  // Fails until a reader waits, and never waits itself.
  const auto opened = [&] { return open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); };
  int writer = -1;
  ASSERT_TRUE(eventually([&] { return (writer = opened()) != -1; }));
  close(writer);
}

void resize_sparsely(const Path& file, std::uint64_t size) {
  ASSERT_EQ(truncate(file.c_str(), static_cast<off_t>(size)), 0) << file;
}

}  // namespace orlint::test
