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

}  // namespace
}  // namespace orlint::test
