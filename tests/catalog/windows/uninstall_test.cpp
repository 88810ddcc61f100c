#include "catalog/processes.h"
#include "platform/windows/win32.h"
#include "support/fixture.h"

namespace orlint::test {
namespace {

using testing::ElementsAre;

class UninstallOnWindows : public LauncherTest {
 protected:
  UninstallOnWindows() { sign_in(); }

  const Path app_ = installed_app_dir(paths_, "ferrymoth");
};

TEST_F(UninstallOnWindows, AFileHeldWithoutSharingDeletionStopsItBeforeAnythingGoes) {
  upload("1.0", "Tool.exe", sample_tool());
  call("install_product", ferrymoth_);
  for (int part = 0; part < 8; ++part) folder_.write(app_ / ("part " + std::to_string(part)), "");
  const auto held = folder_.write(app_ / "settings.ini", "");
  {
    const platform::Handle holder(platform::valid_or_null(
        CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr)));
    ASSERT_TRUE(holder);
    EXPECT_THAT(refusal("uninstall_product", ferrymoth_),
                testing::StartsWith("Failed to uninstall: "));
    EXPECT_EQ(names_in(app_).size(), 10U);
    EXPECT_THAT(names_in(paths_.installs), ElementsAre("ferrymoth"));
    EXPECT_EQ(status().installed->version, "1.0");
  }
  call("uninstall_product", ferrymoth_);
  EXPECT_THAT(names_in(paths_.installs), ElementsAre());
}

TEST_F(UninstallOnWindows, AFileHeldInWhatAnInstallReplacedStandsInTheWayOfNothing) {
  upload("1.0", "Tool.exe", sample_tool());
  call("install_product", ferrymoth_);
  const auto held = folder_.write(app_ / "settings.ini", "");
  {
    const platform::Handle holder(platform::valid_or_null(
        CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr)));
    ASSERT_TRUE(holder);
    upload("1.1", "Tool.exe", sample_tool("1.1"));
    call("install_product", ferrymoth_);
    upload("1.2", "Tool.exe", sample_tool("1.2"));
    EXPECT_EQ(call("install_product", ferrymoth_).at("version"), "1.2");
    call("uninstall_product", ferrymoth_);
    EXPECT_FALSE(status().installed);
    EXPECT_THAT(names_in(paths_.installs), ElementsAre("ferrymoth.removed"));
  }
  status();
  EXPECT_THAT(names_in(paths_.installs), ElementsAre());
}

TEST_F(UninstallOnWindows, ARunningReadOnlyProgramIsFound) {
  upload("1.0", "Tool.exe", sample_tool());
  call("install_product", ferrymoth_);
  ASSERT_TRUE(SetFileAttributesW((app_ / "Tool.exe").c_str(), FILE_ATTRIBUTE_READONLY));
  call("launch_product", with(ferrymoth_, {{"runAsAdmin", false}}));
  ASSERT_TRUE(eventually([&] { return status().running; }));
  // Wine refuses to open it for writing, as Windows may not: the processes tell it by themselves.
  const auto busy = platform::program_in_use().error();
  EXPECT_EQ(failure_of(require_nothing_runs_from(app_.parent_path())), busy);
  upload("2.0", "Tool.exe", sample_tool("2.0"));
  EXPECT_EQ(refusal("install_product", ferrymoth_), busy);
  EXPECT_EQ(refusal("uninstall_product", ferrymoth_), "Failed to uninstall: " + busy);
  EXPECT_EQ(status().installed->version, "1.0");
  EXPECT_TRUE(status().running);
  must(close_processes(status().installed->path));
  EXPECT_TRUE(require_nothing_runs_from(app_.parent_path()));
}

}  // namespace
}  // namespace orlint::test
