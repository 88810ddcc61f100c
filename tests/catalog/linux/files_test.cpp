#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>

#include "catalog/processes.h"
#include "catalog/programs.h"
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

/// A file that cannot be deleted while this lives, wherever its folder is moved: immutable where
/// that may be set, as it must for root, and else in a folder without write access.
class Undeletable {
 public:
  explicit Undeletable(const Path& file)
      : file_(open(file.c_str(), O_RDONLY | O_CLOEXEC)),
        folder_(open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    int flags = 0;
    if (ioctl(file_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      is_immutable_ = ioctl(file_, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (!is_immutable_) fchmod(folder_, 0555);
  }
  Undeletable(const Undeletable&) = delete;
  Undeletable& operator=(const Undeletable&) = delete;
  ~Undeletable() {
    int flags = 0;
    if (is_immutable_ && ioctl(file_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ioctl(file_, FS_IOC_SETFLAGS, &flags);
    }
    fchmod(folder_, 0755);
    close(file_);
    close(folder_);
  }

 private:
  int file_;
  int folder_;
  bool is_immutable_ = false;
};

class UninstallOnLinux : public LauncherTest {
 protected:
  UninstallOnLinux() { sign_in(); }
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

  // Without a terminal of its own, the process cannot open this one.
  make_link("/dev/tty", record);
  EXPECT_EQ(refusal("get_all_statuses"), platform::path_text(record) + " is not a regular file");
}

}  // namespace
}  // namespace orlint::test
