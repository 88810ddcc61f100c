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

}  // namespace
}  // namespace orlint::test
