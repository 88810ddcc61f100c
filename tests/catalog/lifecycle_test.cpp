#include "base/json_writer.h"
#include "catalog/processes.h"
#include "catalog/programs.h"
#include "catalog/status.h"
#include "support/fixture.h"
#include "support/http_server.h"

namespace orlint::test {
namespace {

using platform::path_text;
using testing::ElementsAre;
using testing::StartsWith;

constexpr auto kUninstallerBuild = "This build's file name marks it as an uninstaller";

class Lifecycle : public LauncherTest {
 protected:
  Lifecycle() { sign_in(); }

  void install(const std::string& version, const std::string& filename, std::string_view bytes) {
    upload(version, filename, bytes);
    progress_.clear();
    call("install_product", ferrymoth_);
  }

  void launch(bool as_admin = false) {
    call("launch_product", with(ferrymoth_, {{"runAsAdmin", as_admin}}));
    ASSERT_TRUE(eventually([&] { return status().running; }));
  }

  /// From an installed version 1.0 to nothing installed.
  void launch_close_update_and_uninstall(const std::string& filename, std::string_view bytes) {
    EXPECT_FALSE(status().running || status().update_available);
    launch();
    EXPECT_EQ(refusal("launch_product", with(ferrymoth_, {{"runAsAdmin", false}})),
              "FerryMoth is already running");
    call("quit_product", ferrymoth_);
    EXPECT_FALSE(status().running);
    EXPECT_EQ(refusal("quit_product", ferrymoth_), "App is not running");

    folder_.write(app_folder_ / "from the old version", "");
    upload("1.1", filename, bytes);
    EXPECT_TRUE(status().update_available);
    EXPECT_EQ(call("install_product", ferrymoth_).at("version"), "1.1");
    EXPECT_FALSE(platform::path_exists(app_folder_ / "from the old version"));
    EXPECT_FALSE(status().update_available);
    launch(true);
    call("quit_product", ferrymoth_);

    call("uninstall_product", ferrymoth_);
    EXPECT_THAT(names_in(paths_.installs), ElementsAre());
    EXPECT_EQ(refusal("uninstall_product", ferrymoth_), "Product is not installed");
    EXPECT_EQ(refusal("launch_product", with(ferrymoth_, {{"runAsAdmin", false}})),
              "Product not installed");
  }

  void expect_first_version_in_place() {
    const auto installed = status().installed.value();
    EXPECT_EQ(installed.version, "1.0");
    EXPECT_EQ(installed.path, platform::path_text(app_folder_ / "Tool.exe"));
    EXPECT_TRUE(contents(installed.path) == sample_tool());
    EXPECT_THAT(names_in(app_folder_), ElementsAre("Tool.exe"));
    EXPECT_THAT(names_in(paths_.installs), ElementsAre("ferrymoth"));
  }

  const Path app_folder_ = installed_app_dir(paths_, "ferrymoth");
};

TEST_F(Lifecycle, OfAPortableBuild) {
  install("1.0", "Tool.exe", sample_tool());
  expect_first_version_in_place();
  launch_close_update_and_uninstall("Renamed.exe", sample_tool("1.1"));
}

TEST_F(Lifecycle, OfAnInstallerBuild) {
  install("1.0", "Tool-setup.exe", sample_installer());
  EXPECT_THAT(progress_, ElementsAre("preparing 5", "installing 20", "locating 80", "done 100"));
  EXPECT_EQ(status().installed->path, platform::path_text(app_folder_ / "bin" / "Sample.exe"));
  launch_close_update_and_uninstall("Tool Installer.exe", sample_installer());
}

TEST_F(Lifecycle, ACopyReportsEachWholePercent) {
  install("1.0", "Tool.exe", std::string(4 * 65536, 'x'));
  EXPECT_THAT(progress_, ElementsAre("preparing 5", "copying 30", "copying 50", "copying 70",
                                     "copying 90", "copying 90", "done 100"));
  install("1.1", "Tool.exe", std::string(200 * 65536, 'x'));
  EXPECT_EQ(progress_.size(), 103U);
}

TEST_F(Lifecycle, WithoutABuildNothingStarts) {
  EXPECT_EQ(refusal("install_product", {{"productId", "other"}}), "Product not found");
  EXPECT_EQ(refusal("install_product", ferrymoth_),
            "No release uploaded yet. Admin must upload a build.");
  EXPECT_THAT(progress_, ElementsAre());
}

TEST_F(Lifecycle, AFailedInstallLeavesWhatWasThere) {
  upload("0.9", "failing-setup.exe", sample_installer());
  EXPECT_EQ(refusal("install_product", ferrymoth_), "Installer exited with code 2");
  EXPECT_FALSE(status().installed) << "what the installer left must not be adopted";

  install("1.0", "Tool.exe", sample_tool());
  const std::array<std::string, 3> cases[] = {
      {"failing-setup.exe", sample_installer(), "Installer exited with code 2"},
      {"empty-setup.exe", sample_installer(), "Installer finished but the app EXE was not found."},
      {"text-setup.exe", "no program", "Failed to run installer: "},
      {"Uninstall Manager.exe", sample_tool("2.0"), kUninstallerBuild},
      {"UNINS000.exe", sample_tool("2.0"), kUninstallerBuild},
  };
  for (const auto& [filename, bytes, message] : cases) {
    upload("2.0", filename, bytes);
    EXPECT_THAT(refusal("install_product", ferrymoth_), StartsWith(message));
    EXPECT_THAT(names_in(paths_.installs), ElementsAre("ferrymoth"));
    expect_first_version_in_place();
  }
}

TEST_F(Lifecycle, ARunningToolIsNeitherReplacedNorRemoved) {
  install("1.0", "Tool.exe", sample_tool());
  launch();
  upload("2.0", "Tool.exe", sample_tool("2.0"));
  EXPECT_FALSE(invoke("install_product", ferrymoth_));
  EXPECT_THAT(refusal("uninstall_product", ferrymoth_), StartsWith("Failed to uninstall: "));
  expect_first_version_in_place();
  EXPECT_TRUE(status().running);
}

TEST_F(Lifecycle, AnUninstallTakesTheWholeToolOrNothing) {
  install("1.0", "Tool.exe", sample_tool());
  const auto helper = folder_.write(app_folder_ / "helpers/Helper.exe", sample_tool("helper"));
  const auto is_running = [&] { return ProcessSnapshot().is_product_running(path_text(helper)); };
  must(start_executable(helper, false));
  ASSERT_TRUE(eventually(is_running));
  EXPECT_THAT(refusal("uninstall_product", ferrymoth_), StartsWith("Failed to uninstall: "));
  EXPECT_THAT(names_in(app_folder_), ElementsAre("Tool.exe", "helpers"));
  EXPECT_THAT(names_in(app_folder_ / "helpers"), ElementsAre("Helper.exe"));
  EXPECT_EQ(status().installed->version, "1.0");

  must(close_processes(path_text(helper)));
  ASSERT_TRUE(eventually([&] { return !is_running(); }));
  call("uninstall_product", ferrymoth_);
  EXPECT_THAT(names_in(paths_.installs), ElementsAre());

  // Killed after the install folder was taken aside: the tool is gone, and so is the rest later.
  install("1.0", "Tool.exe", sample_tool());
  must(platform::move_path(app_folder_.parent_path(), paths_.installs / "ferrymoth.removed"));
  must(platform::remove_file(paths_.installs / "ferrymoth.removed/installed.json"));
  EXPECT_FALSE(status().installed);
  EXPECT_THAT(names_in(paths_.installs), ElementsAre());
}

TEST_F(Lifecycle, AnInstallCutShortIsUndoneByTheNextLook) {
  install("1.0", "Tool.exe", sample_tool());
  // Nothing on the way catches this, so the disk is left as a kill would leave it.
  struct Killed {};
  app_.emit = [](auto, const std::string& payload) {
    if (payload.contains("locating") || payload.contains("copying")) throw Killed();
  };
  upload("2.0", "Tool-setup.exe", sample_installer());
  EXPECT_THROW(invoke("install_product", ferrymoth_), Killed);
  EXPECT_TRUE(platform::path_exists(app_folder_ / "bin/Sample.exe"));
  expect_first_version_in_place();

  upload("2.1", "Tool.exe", sample_tool("2.1"));
  EXPECT_THROW(invoke("install_product", ferrymoth_), Killed);
  expect_first_version_in_place();

  // Between the two moves, on the way out or back.
  const auto waiting = paths_.installs / "ferrymoth.previous";
  must(platform::create_folders(waiting));
  must(platform::move_path(installed_info_path(paths_, "ferrymoth"), waiting / "installed.json"));
  expect_first_version_in_place();
}

TEST_F(Lifecycle, AnInstallIsNotUndoneUnderItsRunningInstaller) {
  install("1.0", "Tool.exe", sample_tool());
  upload("2.0", "endless-setup.exe", sample_tool());
  must(platform::move_path(app_folder_.parent_path(), paths_.installs / "ferrymoth.previous"));
  folder_.write(app_folder_ / "Half.exe", "");
  const auto installer = release_dir(paths_, "ferrymoth", "2.0") / "endless-setup.exe";
  must(start_executable(installer, false));

  EXPECT_FALSE(status().installed);
  EXPECT_THAT(names_in(app_folder_), ElementsAre("Half.exe"));
  must(close_processes(platform::path_text(installer)));
  expect_first_version_in_place();
}

TEST_F(Lifecycle, RecordsFollowWhatIsOnTheDisk) {
  const auto found = folder_.write(app_folder_ / "Found.exe", "");
  EXPECT_EQ(status().installed->version, "unknown");

  install("1.0", "Tool.exe", "build");
  must(platform::move_path(app_folder_ / "Tool.exe", found));
  const auto repaired = status().installed.value();
  EXPECT_EQ(repaired.version, "1.0");
  EXPECT_EQ(repaired.path, platform::path_text(found));
  EXPECT_EQ(to_json(must(load_installed_info(paths_, "ferrymoth"))), to_json(repaired));

  must(platform::remove_file(found));
  EXPECT_TRUE(call("get_all_statuses").at(0).at("installed").is_null());
  EXPECT_THAT(names_in(app_folder_.parent_path()), ElementsAre("app"));
}

TEST_F(Lifecycle, AnUpdateIsANewerVersionOrAnotherBuild) {
  upload("1.2", "Tool.exe", "build");
  const auto cached = must(load_release_manifest(paths_, "ferrymoth", "1.2"))->sha256;
  struct Case {
    OptionalText latest;
    std::string installed;
    OptionalText sha256;
    bool expected;
  };
  const Case cases[] = {
      {{}, "unknown", {}, false},      {"0", "Unknown", cached, true},
      {"1.10", "1.9", cached, true},   {"1.2", "1.2.0", {}, true},
      {"1.2", "1.2.0", cached, false}, {"1.2", "1.2", "other", true},
      {"1.3", "1.3", "other", false},  {"1.2", "2.0", "other", true},
      {"1.2", "2.0", {}, false},
  };
  for (const auto& [latest, installed, sha256, expected] : cases) {
    EXPECT_EQ(is_update_available(paths_, {.id = "ferrymoth", .latest_version = latest},
                                  InstalledInfo{.version = installed, .release_sha256 = sha256}),
              expected)
        << latest.value_or("none") << " over " << installed;
  }
}

TEST(Programs, TheSearchPrefersTheProductsNameAndThenSize) {
  const TempFolder folder;
  const auto app = folder.path() / "app";
  for (const auto* never : {"Setup.exe", "x_setup_1.exe", "unins000.exe", "Uninstall/a.exe",
                            "nsis-temp/a.exe", "big.dll", "folder.exe/x", "../Outside.exe"}) {
    folder.write(app / never, "the largest of all");
  }
  EXPECT_EQ(locate_installed_exe(app, "my-tool", "../Outside"), std::nullopt);
  folder.write("app/small.exe", "1");
  const auto large = folder.write("app/lib/large.EXE", "12");
  EXPECT_EQ(locate_installed_exe(app, "my-tool", "My Tool"), large);
  const auto named = folder.write("app/bin/MY TOOL.exe", "");
  EXPECT_EQ(locate_installed_exe(app, "my-tool", "My Tool"), named);
  const auto built_in = folder.write("app/cinder-meter.exe", "");
  EXPECT_EQ(locate_installed_exe(app, "cindermeter", "My Tool"), built_in);
}

class SelfUpdate : public LauncherTest {
 protected:
  static std::vector<platform::RunningProcess> installers() {
    auto processes = platform::list_processes();
    std::erase_if(processes, [&](const auto& process) {
      return !process.program.contains("OrlintLauncher_update_") ||
             platform::read_file(process.program) != build();
    });
    return processes;
  }

  static std::string build() { return sample_tool("as an update"); }

  HttpServer server_;
};

TEST_F(SelfUpdate, StartsOnlyAVerifiedInstallerAndThenExits) {
  const Arguments update{{"downloadUrl", ' ' + server_.serve("/setup", build())}};
  const std::pair<Arguments, const char*> refused[] = {
      {{{"downloadUrl", " "}}, "Download URL is missing"},
      {{{"downloadUrl", "ftp://127.0.0.1/"}}, "Invalid download URL"},
      {{{"downloadUrl", "http://tools.invalid/"}},
       "A checksum is required for a download over plain HTTP"},
      {{{"expectedSha256", "00"}}, "Downloaded installer failed checksum verification"},
  };
  for (const auto& [change, message] : refused) {
    EXPECT_EQ(refusal("apply_launcher_update", with(update, change)), message);
  }
  EXPECT_TRUE(installers().empty());

  EXPECT_EQ(invoke("apply_launcher_update", update), "null");
  EXPECT_EQ(exit_code_.get_future().get(), 0);
  ASSERT_TRUE(eventually([] { return installers().size() == 1; }));
  const auto installer = installers().front();
  platform::terminate_process(installer.id);
  must(platform::remove_file(installer.program));
  EXPECT_FALSE(platform::path_exists(paths_.root));
}

}  // namespace
}  // namespace orlint::test
