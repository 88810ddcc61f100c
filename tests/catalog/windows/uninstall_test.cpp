#include <chrono>
#include <iostream>

#include "catalog/processes.h"
#include "platform/windows/win32.h"
#include "support/fixture.h"

namespace orlint::test {
namespace {

using testing::ElementsAre;

/// Holds a file open as a program does, sharing its reading and writing but not its deletion.
platform::Handle hold(const Path& file) {
  return platform::Handle(platform::valid_or_null(CreateFileW(file.c_str(), GENERIC_READ,
                                                              FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                              nullptr, OPEN_EXISTING, 0, nullptr)));
}

class UninstallOnWindows : public LauncherTest {
 protected:
  UninstallOnWindows() { sign_in(); }

  /// The middle time of a few statuses of every product, in milliseconds.
  double status_time() {
    std::vector<double> times;
    for (int round = 0; round < 9; ++round) {
      const auto began = std::chrono::steady_clock::now();
      call("get_all_statuses");
      times.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
              .count());
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
  }

  const Path app_ = installed_app_dir(paths_, "ferrymoth");
};

TEST_F(UninstallOnWindows, AFileHeldWithoutSharingDeletionStopsItBeforeAnythingGoes) {
  upload("1.0", "Tool.exe", sample_tool());
  call("install_product", ferrymoth_);
  for (int part = 0; part < 8; ++part) folder_.write(app_ / ("part " + std::to_string(part)), "");
  const auto held = folder_.write(app_ / "settings.ini", "");
  {
    const auto holder = hold(held);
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
    const auto holder = hold(held);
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

TEST_F(UninstallOnWindows, FilesHeldInWhatInstallsReplacedMakeNoStatusWait) {
  upload("1.0", "Tool.exe", sample_tool());
  call("install_product", ferrymoth_);
  std::vector<platform::Handle> holders;
  std::map<int, double> held_times;
  for (const auto* version : {"1.1", "1.2", "1.3"}) {
    for (int part = 0; part < 8; ++part) {
      folder_.write(app_ / "logs" / ("part " + std::to_string(part)), "");
      folder_.write(app_ / ("part " + std::to_string(part)), "");
    }
    holders.push_back(hold(folder_.write(app_ / "settings.ini", "")));
    ASSERT_TRUE(holders.back());
    upload(version, "Tool.exe", sample_tool(version));
    EXPECT_EQ(call("install_product", ferrymoth_).at("version"), version);
    held_times[static_cast<int>(holders.size())] = status_time();
  }
  // Of each leftover, only the held file waits, with the folders that hold it.
  Texts waiting;
  for (const auto& [name, bytes] : tree_of(paths_.installs / "ferrymoth.removed")) {
    waiting.push_back(name.substr(name.find('/') + 1));
  }
  EXPECT_THAT(waiting, ElementsAre("app/settings.ini", "app/settings.ini", "app/settings.ini"));
  EXPECT_EQ(status().installed->version, "1.3");

  holders.clear();
  status();
  EXPECT_THAT(names_in(paths_.installs), ElementsAre("ferrymoth"));
  const auto free_time = status_time();
  for (const auto& [count, time] : held_times) {
    const auto ratio = time / free_time;
    std::cout << "statuses with " << count << " held leftovers: " << time << " ms, " << ratio
              << " times those with nothing held (" << free_time << " ms)\n";
    RecordProperty("held" + std::to_string(count) + "_to_free", std::to_string(ratio));
  }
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
