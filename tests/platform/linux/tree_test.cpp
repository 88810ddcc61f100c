#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <thread>

#include "support/fixture.h"

namespace orlint::test {
namespace {

using namespace std::chrono_literals;

struct Rounds {
  int done = 0;
  int reaching_outside = 0;  ///< Those after which the outside folder had changed.
};

/// Takes this process, which must be root, to be `user` and no other.
bool become(const passwd& user) {
  return setgroups(0, nullptr) == 0 && setresgid(user.pw_gid, user.pw_gid, user.pw_gid) == 0 &&
         setresuid(user.pw_uid, user.pw_uid, user.pw_uid) == 0;
}

/// A child process that does `work` and exits, ended with this object however far it got.
class Child {
 public:
  explicit Child(const std::function<void()>& work) : id_(fork()) {
    if (id_ == 0) {
      work();
      _exit(0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (id_ <= 0) return;
    kill(id_, SIGKILL);
    waitpid(id_, nullptr, 0);
  }

  bool is_started() const { return id_ > 0; }
  /// Whether it ends within `most`.
  bool ends_within(std::chrono::seconds most) {
    const auto deadline = std::chrono::steady_clock::now() + most;
    while (waitpid(id_, nullptr, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(10ms);
    }
    id_ = -1;
    return true;
  }

 private:
  pid_t id_;
};

// A program of the launcher's user swaps a folder of a tree that the launcher deletes for a link
// to a folder of that user's outside it, again and again. That folder lacks write access, as the
// tree's does, which the deletion opens up; no swap may lead the deletion there.
TEST(TreesOnLinux, AFolderSwappedForALinkLeadsTheDeletionNowhereElse) {
  const passwd* nobody = getpwnam("nobody");
  if (getuid() != 0 || !nobody) GTEST_SKIP() << "only root may act as another user";
  const passwd user = *nobody;
  const TempFolder folder;
  const auto outside = folder.path() / "outside";
  const auto kept = folder.write(outside / "kept", "kept");
  const auto tree = folder.path() / "tree";
  const auto swapped = tree / "folder";
  const auto link = tree / "link";
  for (const auto& path : {folder.path(), outside, kept}) {
    ASSERT_EQ(chown(path.c_str(), user.pw_uid, user.pw_gid), 0);
  }
  chmod(outside.c_str(), 0555);

  const Child swapper([&] {
    if (!become(user)) return;
    for (;;) renameat2(AT_FDCWD, swapped.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
  });
  ASSERT_TRUE(swapper.is_started());
  std::array<int, 2> report{};
  ASSERT_EQ(pipe2(report.data(), O_CLOEXEC), 0);
  Child deleter([&] {
    if (!become(user)) return;
    Rounds rounds;
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    for (; rounds.done < 3000 && std::chrono::steady_clock::now() < deadline; ++rounds.done) {
      mkdir(tree.c_str(), 0755);
      mkdir(swapped.c_str(), 0755);
      close(open((swapped / "entry").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
      chmod(swapped.c_str(), 0555);
      symlink(outside.c_str(), link.c_str());
      ignore_failure(platform::remove_tree(tree));
      struct stat info{};
      if (stat(outside.c_str(), &info) != 0 || (info.st_mode & 07777) != 0555 ||
          access(kept.c_str(), F_OK) != 0) {
        ++rounds.reaching_outside;
        chmod(outside.c_str(), 0755);
        close(open(kept.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        chmod(outside.c_str(), 0555);
      }
    }
    // Far shorter than what a pipe takes in one write, so written whole or not at all.
    (void)!write(report[1], &rounds, sizeof rounds);
  });
  close(report[1]);
  const bool ends = deleter.ends_within(30s);
  Rounds rounds;
  const bool is_reported = read(report[0], &rounds, sizeof rounds) == sizeof rounds;
  close(report[0]);
  ASSERT_TRUE(ends && is_reported) << "no report from the deletion";
  std::printf("%d rounds of deletion beside a swap, %d of them reaching outside the tree\n",
              rounds.done, rounds.reaching_outside);
  EXPECT_EQ(rounds.reaching_outside, 0);
  EXPECT_EQ(std::filesystem::status(outside.native()).permissions(), std::filesystem::perms(0555));
  EXPECT_EQ(contents(kept), "kept");
}

}  // namespace
}  // namespace orlint::test
