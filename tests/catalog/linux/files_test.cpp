#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <future>
#include <ranges>
#include <sstream>

#include "catalog/install_transaction.h"
#include "catalog/processes.h"
#include "catalog/programs.h"
#include "platform/digest.h"
#include "platform/process.h"
#include "support/fixture.h"
#include "support/http_server.h"

namespace orlint::test {
namespace {

TEST(ProgramsOnLinux, AFolderNameWithoutATextFormIsSearched) {
  const TempFolder folder;
  const auto program = folder.write("app/\xFFnsis/Tool.exe", "program");
  EXPECT_EQ(locate_installed_exe(folder.path() / "app", "x", "X"), program);
}

using ProcessesOnLinux = LauncherTest;

TEST_F(ProcessesOnLinux, AreFoundAndClosedThroughALinkOfAnotherName) {
  const auto program = folder_.write("real/Tool.exe", sample_tool());
  const auto alias = folder_.path() / "Alias.exe";
  std::filesystem::create_symlink(program.native(), alias.native());
  must(start_executable(alias, false));
  ASSERT_TRUE(eventually([&] { return ProcessSnapshot().is_product_running(alias.native()); }));
  must(close_processes(alias.native()));
  EXPECT_FALSE(ProcessSnapshot().is_product_running(program.native()));
}

/// Another process, until this ends it.
class Bystander {
 public:
  /// Runs `words`, the program's path first, in `folder`.
  explicit Bystander(std::vector<std::string> words, const Path& folder = "/") {
    // All that the child needs is made before it exists, which may call little but the system.
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    start([&](int /*started*/) {
      if (chdir(folder.c_str()) == 0) execv(argv[0], argv.data());
    });
  }
  /// A copy of this process that does `prepare`, which may call little but the system, and waits.
  explicit Bystander(const std::function<void()>& prepare) {
    start([&](int started) {
      prepare();
      close(started);
      for (;;) pause();
    });
  }
  Bystander(const Bystander&) = delete;
  Bystander& operator=(const Bystander&) = delete;
  ~Bystander() {
    kill(id_, SIGKILL);
    waitpid(id_, nullptr, 0);
  }

  /// A shell that waits, with `words` on its command line after its script.
  static Bystander naming(const std::vector<std::string>& words, const Path& folder = "/") {
    std::vector<std::string> line{"/bin/sh", "-c", "while sleep 1; do :; done"};
    line.insert(line.end(), words.begin(), words.end());
    return Bystander(std::move(line), folder);
  }

  bool runs() const { return waitpid(id_, nullptr, WNOHANG) == 0; }

 private:
  /// Returns once the child has closed `started`, as a program that it starts closes it.
  void start(const std::function<void(int started)>& in_child) {
    std::array<int, 2> started{};
    if (pipe2(started.data(), O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    id_ = fork();
    if (id_ == 0) {
      in_child(started[1]);
      _exit(127);
    }
    close(started[1]);
    char byte = 0;
    EXPECT_EQ(read(started[0], &byte, 1), 0);
    close(started[0]);
  }

  pid_t id_ = -1;
};

TEST_F(ProcessesOnLinux, AWordForAFileOfTheirOwnNamesNoneOfTheLaunchers) {
  const auto install = folder_.path() / "installs" / "ferrymoth";
  const int held = open(folder_.write(install / "app/data", "").c_str(), O_RDONLY | O_CLOEXEC);
  // In that process, this is a file of its own, which it does not have.
  const auto bystander = Bystander::naming({"/dev/fd/" + std::to_string(held)});
  EXPECT_TRUE(require_nothing_runs_from(install));
  close(held);
}

TEST_F(ProcessesOnLinux, OnlyAWordForAFileBelowTheFolderCounts) {
  const auto installs = folder_.path() / "installs";
  const auto app = installs / "ferrymoth/app";
  const auto file = folder_.write(app / "data", "");
  must(platform::create_folders(app / "sub"));
  struct Case {
    std::string name;
    std::string word;
    Path folder;
    bool counts;
  };
  const Case cases[] = {
      {"its current folder", ".", app, false},
      {"the tool's folder", app.native(), "/", false},
      {"a file that is not there", (app / "missing").native(), "/", false},
      {"a file beside it, named with a backslash",
       folder_.write(installs / "ferrymoth\\x", "").native(), "/", false},
      {"a file in full", file.native(), "/", true},
      {"a file from its folder", "data", app, true},
      {"a file from a folder below", "../data", app / "sub", true},
      {"a file from a folder above", "installs/ferrymoth/app/data", folder_.path(), true},
  };
  for (const auto& [name, word, folder, counts] : cases) {
    SCOPED_TRACE(name);
    const auto bystander = Bystander::naming({word}, folder);
    EXPECT_EQ(failure_of(require_nothing_runs_from(installs / "ferrymoth")),
              counts ? "Text file busy" : "(no failure)");
  }
}

TEST_F(ProcessesOnLinux, AFileHeldOpenOrMappedCounts) {
  const auto install = folder_.path() / "installs" / "ferrymoth";
  const auto file = folder_.write(install / "app/data", "mapped");
  const std::pair<std::string, std::function<void()>> cases[] = {
      {"held open", [&] { open(file.c_str(), O_RDONLY); }},
      {"mapped",
       [&] {
         const int held = open(file.c_str(), O_RDONLY);
         mmap(nullptr, 1, PROT_READ, MAP_PRIVATE, held, 0);
         close(held);
       }},
  };
  for (const auto& [name, prepare] : cases) {
    SCOPED_TRACE(name);
    const Bystander bystander(prepare);
    EXPECT_EQ(failure_of(require_nothing_runs_from(install)), "Text file busy");
  }
}

TEST_F(ProcessesOnLinux, AProgramInAFolderThatDiffersOnlyInCaseIsAnother) {
  sign_in();
  upload("1.0", "Tool.exe", sample_tool());
  call("install_product", ferrymoth_);
  const auto root = folder_.path() / "data root";
  const auto program = std::filesystem::path(status().installed->path);
  const auto other = folder_.write(
      folder_.path() / "DATA ROOT" / program.lexically_relative(root.native()).native(),
      sample_tool());
  chmod(other.c_str(), 0755);
  const Bystander bystander({other.native()});

  EXPECT_FALSE(status().running);
  upload("2.0", "Tool.exe", sample_tool("2.0"));
  EXPECT_EQ(failure_of(invoke("install_product", ferrymoth_)), "(no failure)");
  EXPECT_EQ(refusal("quit_product", ferrymoth_), "App is not running");
  EXPECT_EQ(failure_of(invoke("uninstall_product", ferrymoth_)), "(no failure)");
  EXPECT_TRUE(bystander.runs());
}

/// A file system whose daemon never answers: whatever looks into it waits until this ends it. Only
/// root may mount one; `is_mounted` tells whether it is.
class HungFileSystem {
 public:
  explicit HungFileSystem(const Path& folder) : device_(open("/dev/fuse", O_RDWR | O_CLOEXEC)) {
    must(platform::create_folders(folder));
    const auto options = "fd=" + std::to_string(device_) + ",rootmode=40000,user_id=0,group_id=0";
    if (device_ != -1 &&
        mount("orlint-test", folder.c_str(), "fuse", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
      folder_ = folder;
    }
  }
  HungFileSystem(const HungFileSystem&) = delete;
  HungFileSystem& operator=(const HungFileSystem&) = delete;
  ~HungFileSystem() { end(); }

  bool is_mounted() const { return !folder_.empty(); }

  /// What waits on it fails, and it is gone.
  void end() {
    if (device_ != -1) close(std::exchange(device_, -1));
    if (is_mounted()) umount2(std::exchange(folder_, {}).c_str(), MNT_DETACH);
  }

 private:
  int device_;
  Path folder_;
};

TEST_F(ProcessesOnLinux, AFileOnADiskThatDoesNotAnswerHoldsUpNoCommand) {
  using namespace std::chrono_literals;
  sign_in();
  upload("1.0", "Tool.exe", sample_tool());
  call("install_product", ferrymoth_);
  HungFileSystem hung(folder_.path() / "hung");
  if (!hung.is_mounted()) GTEST_SKIP() << "only root may mount";
  // As an editor or a shell on a network disk that has gone, named outright or through a link.
  const auto app = installed_app_dir(paths_, "ferrymoth");
  make_link(folder_.path() / "hung", app / "network");
  const auto outright = Bystander::naming({platform::path_text(folder_.path() / "hung/file")});
  const auto through_link = Bystander::naming({"network/file"}, app);

  upload("2.0", "Tool.exe", sample_tool("2.0"));
  for (const auto* command : {"install_product", "uninstall_product"}) {
    SCOPED_TRACE(command);
    auto answer = std::async(std::launch::async, [&] { return invoke(command, ferrymoth_); });
    if (answer.wait_for(20s) != std::future_status::ready) {
      ADD_FAILURE() << "no answer while the disk does not answer";
      hung.end();
    }
    EXPECT_EQ(failure_of(answer.get()), "(no failure)");
  }
}

/// With a temporary folder of its own, which the system's is not.
class SelfUpdateOnLinux : public LauncherTest {
 protected:
  SelfUpdateOnLinux() { setenv("TMPDIR", temp_.path().c_str(), 1); }
  ~SelfUpdateOnLinux() override {
    if (system_temp_) {
      setenv("TMPDIR", system_temp_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

  const std::optional<std::string> system_temp_ = platform::environment_value("TMPDIR");
  const TempFolder temp_;
  HttpServer server_;
};

TEST_F(SelfUpdateOnLinux, AFailedDownloadLeavesNoInstallerBehind) {
  const auto cut = server_.answer("/cut", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\ncut");
  EXPECT_THAT(refusal("apply_launcher_update", {{"downloadUrl", cut}}),
              testing::StartsWith("Download write failed: "));
  EXPECT_EQ(refusal("apply_launcher_update",
                    {{"downloadUrl", server_.serve("/other", "other")}, {"expectedSha256", "00"}}),
            "Downloaded installer failed checksum verification");
  EXPECT_EQ(names_in(temp_.path()), Texts());
}

TEST_F(SelfUpdateOnLinux, AFailedRequestIsToldBeforeAFileThatCannotBeMade) {
  setenv("TMPDIR", (temp_.path() / "missing").c_str(), 1);
  const auto gone = server_.answer("/gone", http_response("404 Not Found", ""));
  EXPECT_EQ(refusal("apply_launcher_update", {{"downloadUrl", gone}}),
            "Download failed: status code 404");
  EXPECT_THAT(refusal("apply_launcher_update", {{"downloadUrl", server_.serve("/abc", "abc")}}),
              testing::StartsWith("Temp write failed: "));
}

/// A file that cannot be deleted while this lives, wherever its folder is moved: it is immutable.
/// Only root may make it so (its owner may open up any folder of its own); `is_stuck` tells whether
/// it is.
class Undeletable {
 public:
  explicit Undeletable(const Path& file) : file_(open(file.c_str(), O_RDONLY | O_CLOEXEC)) {
    int flags = 0;
    if (ioctl(file_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      is_stuck_ = ioctl(file_, FS_IOC_SETFLAGS, &flags) == 0;
    }
  }
  Undeletable(const Undeletable&) = delete;
  Undeletable& operator=(const Undeletable&) = delete;
  ~Undeletable() {
    int flags = 0;
    if (is_stuck_ && ioctl(file_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ioctl(file_, FS_IOC_SETFLAGS, &flags);
    }
    close(file_);
  }

  bool is_stuck() const { return is_stuck_; }

 private:
  int file_;
  bool is_stuck_ = false;
};

/// A folder that cannot be deleted while this lives, wherever it is moved: another file system is
/// mounted on it, a new tmpfs or the folder `source`. Only root may mount; `is_mounted` tells
/// whether it is.
class BusyMount {
 public:
  explicit BusyMount(const Path& folder, const Path& source = {}) {
    must(platform::create_folders(folder));
    const int mounted = source.empty()
                            ? mount("none", folder.c_str(), "tmpfs", 0, nullptr)
                            : mount(source.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr);
    if (mounted != 0) return;
    // Whatever its path then, the mount is reached through this.
    root_ = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  BusyMount(const BusyMount&) = delete;
  BusyMount& operator=(const BusyMount&) = delete;
  ~BusyMount() {
    if (!is_mounted()) return;
    umount2(("/proc/self/fd/" + std::to_string(root_)).c_str(), MNT_DETACH);
    close(root_);
  }

  bool is_mounted() const { return root_ != -1; }
  /// Where the mount is reached, whatever its path.
  Path root() const { return "/proc/self/fd/" + std::to_string(root_); }

 private:
  int root_ = -1;
};

mode_t mode_of(const Path& path) {
  struct stat info{};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

class UninstallOnLinux : public LauncherTest {
 protected:
  UninstallOnLinux() { sign_in(); }

  void SetUp() override {
    if (!Undeletable(folder_.write("immutable probe", "")).is_stuck()) {
      GTEST_SKIP() << "only root may make a file that cannot be deleted";
    }
  }

  void expect_leftovers_in_the_way_of_nothing(
      const std::function<std::shared_ptr<void>()>& make_stuck);

  const Path app_folder_ = installed_app_dir(paths_, "ferrymoth");
};

TEST_F(UninstallOnLinux, AFileThatCannotBeDeletedLeavesNoHalfInstall) {
  upload("1.0", "Tool.exe", sample_tool());
  call("install_product", {{"productId", "ferrymoth"}});
  const auto app = installed_app_dir(paths_, "ferrymoth");
  {
    const Undeletable stuck(folder_.write(app / "data/stuck", ""));
    ASSERT_TRUE(invoke("uninstall_product", {{"productId", "ferrymoth"}}));
    EXPECT_FALSE(status().installed);
    EXPECT_EQ(refusal("launch_product", {{"productId", "ferrymoth"}, {"runAsAdmin", false}}),
              "Product not installed");
  }
  status();
  EXPECT_EQ(names_in(paths_.installs), Texts());
}

/// With what `make_stuck` puts in the "app" folder, which cannot be deleted while it lives.
void UninstallOnLinux::expect_leftovers_in_the_way_of_nothing(
    const std::function<std::shared_ptr<void>()>& make_stuck) {
  std::vector<std::shared_ptr<void>> stuck;
  // What an uninstall leaves.
  upload("1.0", "Tool.exe", sample_tool());
  call("install_product", ferrymoth_);
  stuck.push_back(make_stuck());
  call("uninstall_product", ferrymoth_);
  call("install_product", ferrymoth_);
  stuck.push_back(make_stuck());
  call("uninstall_product", ferrymoth_);
  EXPECT_FALSE(status().installed);

  // What an install replaced.
  call("install_product", ferrymoth_);
  stuck.push_back(make_stuck());
  upload("1.1", "Tool.exe", sample_tool("1.1"));
  call("install_product", ferrymoth_);
  stuck.push_back(make_stuck());
  upload("1.2", "Tool.exe", sample_tool("1.2"));
  EXPECT_EQ(call("install_product", ferrymoth_).at("version"), "1.2");
  EXPECT_EQ(status().installed->version, "1.2");
  call("uninstall_product", ferrymoth_);
  EXPECT_FALSE(status().installed);
  EXPECT_THAT(names_in(paths_.installs), testing::ElementsAre("ferrymoth.removed"));

  stuck.clear();
  status();
  EXPECT_EQ(names_in(paths_.installs), Texts());
}

TEST_F(UninstallOnLinux, AnUndeletableLeftoverStandsInTheWayOfNothing) {
  expect_leftovers_in_the_way_of_nothing(
      [&] { return std::make_shared<Undeletable>(folder_.write(app_folder_ / "data/stuck", "")); });
}

TEST_F(UninstallOnLinux, AFailedInstallThatLeftAFileThatCannotBeDeletedPutsTheOldOneBack) {
  upload("1.0", "Tool.exe", sample_tool());
  call("install_product", ferrymoth_);
  std::shared_ptr<Undeletable> stuck;
  const auto outcome = replace_install(paths_, "ferrymoth", [&](const Path& app) {
    stuck = std::make_shared<Undeletable>(folder_.write(app / "data/stuck", ""));
    return Result<InstalledInfo>(fail("Installer exited with code 2"));
  });
  EXPECT_EQ(outcome.error(), "Installer exited with code 2");
  const auto installed = status().installed;
  ASSERT_TRUE(installed) << "the old install was lost";
  EXPECT_EQ(installed->version, "1.0");
  EXPECT_TRUE(invoke("launch_product", {{"productId", "ferrymoth"}, {"runAsAdmin", false}}));
  ASSERT_TRUE(eventually([&] { return status().running; }));
  call("quit_product", ferrymoth_);

  stuck.reset();
  status();
  EXPECT_THAT(names_in(paths_.installs), testing::ElementsAre("ferrymoth"));
}

TEST_F(UninstallOnLinux, ALeftoverWithABusyMountStandsInTheWayOfNothing) {
  if (!BusyMount(folder_.path() / "probe").is_mounted()) GTEST_SKIP() << "only root may mount";
  expect_leftovers_in_the_way_of_nothing(
      [&] { return std::make_shared<BusyMount>(app_folder_ / "data/mounted"); });
}

TEST_F(UninstallOnLinux, ADeletionGoesPastWhatCannotGo) {
  const auto tree = folder_.path() / "tree";
  for (int number = 0; number < 20; ++number) {
    folder_.write(tree / "data" / std::to_string(number), "deletable");
    folder_.write(tree / std::to_string(number) / "entry", "deletable");
  }
  // The first in the order in which the system lists them, so that all the others come after it.
  const auto first = must(platform::list_folder(tree / "data")).front();
  const Undeletable stuck(first);
  EXPECT_EQ(failure_of(platform::remove_tree(tree)), "Operation not permitted");
  EXPECT_EQ(tree_of(tree),
            FileTree({{"data/" + platform::path_text(first.filename()), "deletable"}}));
}

TEST_F(UninstallOnLinux, WhatIsMountedInAToolsFolderIsLeftAsItIs) {
  if (!BusyMount(folder_.path() / "probe").is_mounted()) GTEST_SKIP() << "only root may mount";
  const TempFolder outside;
  const auto program = outside.write("Tool.exe", sample_tool("outside"));
  chmod(program.c_str(), 0755);
  const auto lay_out_locked = [](const TempFolder& in, const Path& folder) {
    in.write(folder / "locked/entry", "kept");
    in.write(folder / "notes", "kept too");
    chmod((folder / "locked").c_str(), 0555);
  };
  lay_out_locked(outside, outside.path());
  struct Case {
    std::string name;
    std::function<std::shared_ptr<BusyMount>(const Path&)> mount;
  };
  const Case cases[] = {
      {"an outside folder",
       [&](const Path& at) { return std::make_shared<BusyMount>(at, outside.path()); }},
      {"a tmpfs",
       [&](const Path& at) {
         auto mounted = std::make_shared<BusyMount>(at);
         lay_out_locked(outside, mounted->root());
         return mounted;
       }},
  };
  const auto content_of = [](const BusyMount& mounted) {
    auto tree = tree_of(mounted.root());
    // By digest, so that a difference reads in a line.
    for (auto& [_, bytes] : tree) {
      platform::Sha256 digest;
      digest.update(bytes);
      bytes = digest.finish();
    }
    return std::pair(tree, mode_of(mounted.root() / "locked"));
  };
  for (const auto& [name, mount] : cases) {
    SCOPED_TRACE(name);
    upload("1.0", "Tool.exe", sample_tool());
    call("install_product", ferrymoth_);
    std::vector<std::shared_ptr<BusyMount>> mounts{mount(app_folder_ / "cache")};
    const auto before = content_of(*mounts.back());
    ASSERT_EQ(before.second, 0555);

    upload("1.1", "Tool.exe", sample_tool("1.1"));
    EXPECT_EQ(call("install_product", ferrymoth_).at("version"), "1.1");
    EXPECT_EQ(content_of(*mounts.back()), before);

    // The mount's files run and are held through their own paths, not through this install.
    mounts.push_back(mount(app_folder_ / "cache"));
    const Bystander running({program.native()});
    const int held = open((outside.path() / "notes").c_str(), O_RDONLY | O_CLOEXEC);
    call("uninstall_product", ferrymoth_);
    close(held);
    EXPECT_FALSE(status().installed);
    for (const auto& mounted : mounts) EXPECT_EQ(content_of(*mounted), before);
    EXPECT_THAT(names_in(paths_.installs), testing::ElementsAre("ferrymoth.removed"));

    mounts.clear();
    status();
    EXPECT_EQ(names_in(paths_.installs), Texts());
  }
}

/// A data root of an ordinary user, in which the real orlint-headless runs as that user: the tests'
/// own, or `nobody` when they run as root, whom no permission would stop.
class AsOrdinaryUser : public LauncherTest {
 protected:
  AsOrdinaryUser() {
    // In a folder that every user may reach, which the tests' own may not be.
    must(platform::create_folders(home_));
    chmod(home_.c_str(), 0755);
    must(platform::copy_file(must(platform::program_path()).parent_path() / "orlint-headless",
                             home_ / "orlint-headless"));
    chmod((home_ / "orlint-headless").c_str(), 0755);
    app_.data_folder = [this] { return home_ / "com.tarvik.orlint"; };
    paths_ = must(resolve_store_paths(app_));
    if (getuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      user_ = nobody->pw_uid;
      group_ = nobody->pw_gid;
    }
  }
  ~AsOrdinaryUser() override {
    end_tools();
    ignore_failure(platform::remove_tree(home_));
  }

  /// The answer of a command as JSON text, or its message.
  Result<std::string> as_user(std::string_view command, const Arguments& arguments) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home_.native())) {
      lchown(entry.path().c_str(), user_, group_);
    }
    lchown(home_.c_str(), user_, group_);
    const auto output = run_headless(
        boost::json::serialize(Arguments{{"id", 1}, {"cmd", command}, {"args", arguments}}) + "\n");
    for (const auto line : std::views::split(output, '\n')) {
      const auto message = boost::json::parse(std::string_view(line.begin(), line.end()));
      if (!message.as_object().contains("id")) continue;
      if (const auto* answer = message.as_object().if_contains("ok"))
        return boost::json::serialize(*answer);
      return fail(std::string(message.at("err").as_string()));
    }
    return fail("no answer: " + output);
  }

  /// The tools that its launches started, each in a session of its own, by their own ids: this
  /// process took each one in as a child when the launcher that started it ended.
  std::vector<pid_t> tools() const {
    std::vector<pid_t> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      const auto name = entry.path().filename().native();
      pid_t id = 0;
      if (std::from_chars(name.data(), name.data() + name.size(), id).ec != std::errc()) continue;
      if (parent_of(id) == getpid() && getsid(id) == id) ids.push_back(id);
    }
    return ids;
  }

  /// Ends each tool with what it started, and collects them.
  void end_tools() const {
    for (const auto id : tools()) {
      kill(-id, SIGKILL);
      while (waitpid(-id, nullptr, 0) > 0) {
      }
    }
  }

  const Path home_ = Path("/tmp") / ("orlint user " + must(platform::random_hex(6)));

 private:
  /// 0 for a process that has ended.
  static pid_t parent_of(pid_t id) {
    const auto stat = platform::read_file("/proc/" + std::to_string(id) + "/stat").value_or("");
    // After its name, which may hold any bracket, come its state and its parent.
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    char state = 0;
    pid_t parent = 0;
    fields >> state >> parent;
    return parent;
  }

  /// The tools that the launchers started become this process's children when those end.
  struct OrphanParent {
    OrphanParent() { prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~OrphanParent() { prctl(PR_SET_CHILD_SUBREAPER, 0); }
  } orphan_parent_;

  std::string run_headless(const std::string& input) const {
    std::array<int, 2> to_child{};
    std::array<int, 2> from_child{};
    if (pipe2(to_child.data(), O_CLOEXEC) != 0 || pipe2(from_child.data(), O_CLOEXEC) != 0) {
      throw std::runtime_error("no pipe");
    }
    // All that the child needs is made before it exists, which may call little but the system.
    auto program = (home_ / "orlint-headless").native();
    std::vector<std::string> environment{"XDG_DATA_HOME=" + home_.native()};
    for (char** variable = environ; *variable; ++variable) {
      if (!std::string_view(*variable).starts_with("XDG_DATA_HOME=")) {
        environment.emplace_back(*variable);
      }
    }
    std::vector<char*> words{program.data(), nullptr};
    std::vector<char*> variables;
    for (auto& variable : environment) variables.push_back(variable.data());
    variables.push_back(nullptr);
    const bool switches = user_ != getuid();
    const pid_t child = fork();
    if (child == 0) {
      dup2(to_child[0], STDIN_FILENO);
      dup2(from_child[1], STDOUT_FILENO);
      if (switches && (setgroups(0, nullptr) != 0 || setresgid(group_, group_, group_) != 0 ||
                       setresuid(user_, user_, user_) != 0)) {
        _exit(126);
      }
      execve(words[0], words.data(), variables.data());
      _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    EXPECT_EQ(write(to_child[1], input.data(), input.size()), std::ssize(input));
    close(to_child[1]);
    std::string output;
    std::array<char, 4096> buffer{};
    for (ssize_t count; (count = read(from_child[0], buffer.data(), buffer.size())) > 0;) {
      output.append(buffer.data(), static_cast<std::size_t>(count));
    }
    close(from_child[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0) << "orlint-headless as user " << user_;
    return output;
  }

  uid_t user_ = getuid();
  gid_t group_ = getgid();
};

TEST_F(AsOrdinaryUser, ARunningProgramIsFoundHoweverItRuns) {
  sign_in();
  const auto app = installed_app_dir(paths_, "ferrymoth");
  const auto program = app / "Tool.exe";
  const auto replace = [&](const Path& by) {
    folder_.write(by, sample_tool("new"));
    must(platform::move_path(by, program));
  };
  struct Case {
    std::string name;
    std::string build;
    std::function<void()> before_start = {};
    std::function<void()> after_start = {};
    /// Whether it has come to run as it goes on to, for one that takes a while to.
    std::function<bool()> has_settled = [] { return true; };
  };
  const auto says_so = [&] { return platform::path_exists(app / "started"); };
  // Started once as installed, it goes on through a link of another name outside the data root,
  // as one on the desktop.
  const auto alias = home_ / "Desktop" / "Ferry";
  const auto through_alias = "#!/bin/sh\ncase \"$0\" in */Ferry) ;; *) exec \"" + alias.native() +
                             "\" ;; esac\n: >started\nwhile sleep 1; do :; done\n";
  // Perl reads its script whole and closes it: then only its command line names it.
  const std::string in_perl = "open my $mark, '>', 'started';\nclose $mark;\nsleep 1 while 1;\n";
  const Case cases[] = {
      {"read-only", sample_tool(), [&] { chmod(program.c_str(), 0555); }},
      {"replaced while it runs", sample_tool(), {}, [&] { replace(app / "Tool.exe.new"); }},
      {"renamed while it runs",
       sample_tool(),
       {},
       [&] { must(platform::move_path(program, app / "Tool.old.exe")); }},
      {"a script", "#!/bin/sh\nwhile sleep 1; do :; done\n"},
      {"a script started through a link",
       through_alias,
       [&] {
         must(platform::create_folders(alias.parent_path()));
         make_link(program, alias);
       },
       {},
       says_so},
      {"a script that its interpreter has read", "#!/usr/bin/perl\n" + in_perl, {}, {}, says_so},
      {"a script named from its folder",
       "#!/bin/sh\nexec perl -x Tool.exe\n#!perl\n" + in_perl,
       {},
       {},
       says_so},
  };
  for (const auto& [name, build, before_start, after_start, has_settled] : cases) {
    SCOPED_TRACE(name);
    upload("1.0", "Tool.exe", build);
    call("install_product", ferrymoth_);
    if (before_start) before_start();
    must(as_user("launch_product", with(ferrymoth_, {{"runAsAdmin", false}})));
    ASSERT_TRUE(eventually([&] { return !tools().empty() && has_settled(); }));
    if (after_start) after_start();

    upload("2.0", "Tool.exe", sample_tool("2.0"));
    EXPECT_EQ(failure_of(as_user("install_product", ferrymoth_)), "Text file busy");
    EXPECT_EQ(failure_of(as_user("uninstall_product", ferrymoth_)),
              "Failed to uninstall: Text file busy");
    const auto installed = must(load_installed_info(paths_, "ferrymoth"));
    EXPECT_EQ(installed ? installed->version : "no record", "1.0");
    EXPECT_TRUE(platform::path_exists(app));
    EXPECT_EQ(tools().size(), 1U);

    end_tools();
    if (installed) {
      EXPECT_EQ(failure_of(as_user("uninstall_product", ferrymoth_)), "(no failure)");
    }
    EXPECT_THAT(names_in(paths_.installs), testing::ElementsAre());
  }
}

TEST_F(AsOrdinaryUser, AToolsReadOnlyFolderIsDeletedWithTheRest) {
  sign_in();
  upload("1.0", "Tool.exe", sample_tool());
  call("install_product", ferrymoth_);
  // Some tools keep what they downloaded in folders without write access.
  const auto app = installed_app_dir(paths_, "ferrymoth");
  folder_.write(app / "cache/deep/entry", "cached");
  chmod((app / "cache/deep").c_str(), 0500);
  chmod((app / "cache").c_str(), 0555);
  must(as_user("uninstall_product", ferrymoth_));
  must(as_user("get_all_statuses", {}));
  EXPECT_THAT(names_in(paths_.installs), testing::ElementsAre());
}

TEST_F(AsOrdinaryUser, AFolderOfTheirOwnThatTheyCannotReadOrSearchBlocksNoUninstall) {
  sign_in();
  upload("1.0", "Tool.exe", sample_tool());
  const auto app = installed_app_dir(paths_, "ferrymoth");
  for (const mode_t mode : {0000, 0100, 0300}) {
    SCOPED_TRACE(testing::Message() << "mode 0" << std::oct << mode);
    call("install_product", ferrymoth_);
    const auto closed = app / "closed";
    const auto program = folder_.write(closed / "Running.exe", sample_tool("inner"));
    chmod(program.c_str(), 0755);
    {
      // Found only once the walk has looked in the folder, which then has its mode back.
      const Bystander running({program.native()});
      chmod(closed.c_str(), mode);
      EXPECT_EQ(failure_of(as_user("uninstall_product", ferrymoth_)),
                "Failed to uninstall: Text file busy");
      EXPECT_EQ(mode_of(closed), mode);
    }
    must(as_user("uninstall_product", ferrymoth_));
    must(as_user("get_all_statuses", {}));
    EXPECT_THAT(names_in(paths_.installs), testing::ElementsAre());
  }
}

using StatusesOnLinux = LauncherTest;

TEST_F(StatusesOnLinux, AnInstallRecordThatIsASocketOrADeviceIsNamed) {
  const auto record = installed_info_path(paths_, "ferrymoth");
  must(platform::create_folders(record.parent_path()));
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{.sun_family = AF_UNIX};
  ASSERT_LT(record.native().size(), sizeof address.sun_path);
  record.native().copy(address.sun_path, record.native().size());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(refusal("get_all_statuses"), platform::path_text(record) + " is not a regular file");
  close(listener);
  must(platform::remove_file(record));

  // Without a terminal of its own, the process cannot open this one. A link to it would be passed
  // over unread.
  struct stat terminal{};
  ASSERT_EQ(stat("/dev/tty", &terminal), 0) << std::strerror(errno);
  ASSERT_EQ(mknod(record.c_str(), S_IFCHR | 0600, terminal.st_rdev), 0) << std::strerror(errno);
  EXPECT_EQ(refusal("get_all_statuses"), platform::path_text(record) + " is not a regular file");
}

}  // namespace
}  // namespace orlint::test
