#include <fcntl.h>
#include <unistd.h>

#include "catalog/processes.h"
#include "catalog/programs.h"
#include "platform/process.h"
#include "support/fixture.h"

namespace orlint::test {
namespace {

namespace fs = std::filesystem;
using OnLinux = LauncherTest;
using testing::ElementsAre;

void link_folder(const Path& target, const Path& link) {
  fs::create_directory_symlink(target.native(), link.native());
}

TEST_F(OnLinux, SecretsAreForTheirOwnerOnly) {
  folder_.write(cloud_session_path(paths_), "readable by all");
  call("get_bridge_info");
  call("sync_cloud_session",
       {{"email", "a@b"}, {"isAdmin", false}, {"cloudUserId", "id"}, {"accessToken", "t"}});
  for (const auto* name : {"bridge.token", "cloud_session.json"}) {
    EXPECT_EQ(fs::status((paths_.root / name).native()).permissions(), fs::perms(0600)) << name;
  }
}

TEST_F(OnLinux, AStartedProgramInheritsNothingAndLeavesNoZombie) {
  const auto program = folder_.write("real/Tool.exe", sample_tool());
  link_folder("real", folder_.path() / "link");
  const auto through_link = folder_.path() / "link/Tool.exe";
  const int inheritable = open(program.c_str(), O_RDONLY);
  must(start_executable(through_link, false));
  close(inheritable);

  const auto id = ProcessSnapshot().find_processes_by_exe(through_link.native()).at(0);
  const Path process = "/proc/" + std::to_string(id);
  EXPECT_TRUE(eventually([&] { return names_in(process / "fd") == Texts{"0", "1", "2"}; }));
  EXPECT_EQ(platform::real_path(process / "fd/1"), "/dev/null");
  EXPECT_EQ(platform::real_path(process / "cwd"), platform::real_path(program.parent_path()));
  EXPECT_EQ(getsid(static_cast<pid_t>(id)), static_cast<pid_t>(id));

  must(close_processes(through_link.native()));
  EXPECT_TRUE(eventually([&] { return !platform::path_exists(process); }));
}

TEST_F(OnLinux, LinksAreNeitherSearchedNorRemovedThrough) {
  const auto outside = folder_.write("outside/Tool.exe", "program");
  const auto app = folder_.path() / "app";
  must(platform::create_folders(app));
  for (const auto* loop : {"a", "b", "c"}) link_folder(app, app / loop);
  link_folder(outside.parent_path(), app / "tool");

  EXPECT_EQ(locate_installed_exe(app, "x", "X"), std::nullopt);
  must(platform::remove_tree(app));
  EXPECT_THAT(names_in(outside.parent_path()), ElementsAre("Tool.exe"));
}

TEST(Paths, OfProgramsCompareAsTheyAreWritten) {
  for (const auto* other :
       {"/data/Tool.exe", "/DATA/tool.exe", R"(/data\tool.exe)", "/data/tool.exe/"}) {
    EXPECT_NE(platform::comparable_path(other), platform::comparable_path("/data/tool.exe"))
        << other;
  }
}

TEST_F(OnLinux, OnlyTheConfiguredPasswordMakesAnAdministrator) {
  const auto is_admin = [&](const char* email, const char* password) {
    return call("login", {{"email", email}, {"password", password}}).at("isAdmin").as_bool();
  };
  setenv("ORLINT_ADMIN_PASSWORD", "", 1);
  EXPECT_FALSE(is_admin("a@b", ""));
  EXPECT_FALSE(is_admin("a@b", "admin"));
  setenv("ORLINT_ADMIN_PASSWORD", "s3cret", 1);
  EXPECT_FALSE(is_admin("a@b", "S3cret"));
  EXPECT_TRUE(is_admin("a@b", "s3cret"));
  unsetenv("ORLINT_ADMIN_PASSWORD");
  EXPECT_TRUE(is_admin("A@B", "once an administrator"));
}

}  // namespace
}  // namespace orlint::test
