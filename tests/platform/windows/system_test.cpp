#include "platform/process.h"
#include "platform/windows/win32.h"
#include "support/fixture.h"
#include "webview/scope.h"

#include <aclapi.h>
#include <sddl.h>

namespace orlint::test {
namespace {

using OnWindows = LauncherTest;

/// The file's access rules, in the system's text form.
std::string rules_of(const Path& file) {
  void* descriptor = nullptr;
  GetNamedSecurityInfoW(file.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                        nullptr, nullptr, &descriptor);
  const platform::Owned<void*, LocalFree> descriptor_owner(descriptor);
  wchar_t* text = nullptr;
  must(platform::check(ConvertSecurityDescriptorToStringSecurityDescriptorW(
      descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr)));
  const platform::Owned<wchar_t*, LocalFree> text_owner(text);
  return platform::to_utf8(text);
}

TEST_F(OnWindows, SecretsAreForTheirOwnerOnly) {
  call("get_bridge_info");
  call("sync_cloud_session",
       {{"email", "a@b"}, {"isAdmin", false}, {"cloudUserId", "id"}, {"accessToken", "t"}});
  // Wine shows the Unix permissions of a file, those of its other users as rules for Everyone.
  const auto lets_everyone_in = testing::HasSubstr(";WD)");
  for (const auto* name : {"bridge.token", "cloud_session.json"}) {
    EXPECT_THAT(rules_of(paths_.root / name), testing::Not(lets_everyone_in)) << name;
  }
}

TEST_F(OnWindows, APasswordOutsideTheAnsiCodePageMakesAnAdministratorWhole) {
  const auto is_admin = [&](const char* email, std::string_view password) {
    return call("login", {{"email", email}, {"password", password}}).at("isAdmin").as_bool();
  };
  // As in a program with a narrow entry point on Windows: the C runtime's copy of the environment
  // holds the password as it reads through the ANSI code page, and only the system's block holds
  // it whole. Wine's runtime would otherwise answer from the system's block.
  ASSERT_EQ(_wputenv(L"ORLINT_ADMIN_PASSWORD=??????"), 0);
  ASSERT_TRUE(SetEnvironmentVariableW(L"ORLINT_ADMIN_PASSWORD", L"пароль"));
  EXPECT_FALSE(is_admin("a@b", "??????"));
  EXPECT_TRUE(is_admin("c@d", "пароль"));
  _wputenv(L"ORLINT_ADMIN_PASSWORD=");
  EXPECT_FALSE(is_admin("e@f", ""));
}

TEST(Paths, OnANetworkShareAreAbsoluteAndKeepTheirServer) {
  const Path share = R"(\\server\share)";
  const auto file = share / "builds" / "Tool.exe";
  EXPECT_TRUE(file.is_absolute());
  EXPECT_TRUE(file.is_below(share));
  EXPECT_EQ(platform::path_text(file.preferred().parent_path()), R"(\\server\share\builds)");
  EXPECT_FALSE(Path(R"(\on the current drive)").is_absolute());
}

TEST(Paths, OfProgramsCompareWhateverTheirSpelling) {
  EXPECT_EQ(platform::comparable_path(R"(\\?\\\?\C:\Żółć\Tool.EXE)"),
            platform::comparable_path("c:/żÓŁĆ/tool.exe/"));
}

TEST_F(OnWindows, ThePageReachesAShareOnlyWhereItWasAllowedByThatName) {
  const auto file = folder_.write("Tool.exe", "");
  // The one spelling with two leading separators that needs no server.
  const auto as_share = R"(\\?\)" + platform::path_text(file);
  webview::PathScope scope({}, {});
  scope.allow(file);
  EXPECT_EQ(scope.admit(as_share), std::nullopt);
  scope.allow(as_share);
  EXPECT_EQ(scope.admit(as_share), must(platform::real_path(file)));
}

}  // namespace
}  // namespace orlint::test
