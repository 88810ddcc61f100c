#include <boost/json/serialize.hpp>
#include <map>

#include "base/json_writer.h"

#include "catalog/processes.h"
#include "catalog/release_cache.h"
#include "support/fixture.h"

namespace orlint::test {
namespace {

/// Every file below `folder`, by its path there, with its bytes.
std::map<std::string, std::string> files_below(const Path& folder, const Path& prefix = {}) {
  std::map<std::string, std::string> files;
  for (const auto& entry : must(platform::list_folder(folder))) {
    const auto name = prefix / entry.filename();
    if (must(platform::file_info(entry)).is_folder) {
      files.merge(files_below(entry, name));
    } else {
      auto key = platform::path_text(name);
      std::ranges::replace(key, '\\', '/');
      const auto bytes = contents(entry);
      files[key] = bytes.size() <= 64 ? bytes : std::to_string(bytes.size()) + " bytes";
    }
  }
  return files;
}

/// A link planted in the data root, leading to a folder outside it, and what a command does there.
struct PlantedLink {
  std::string name;
  Path link;                                ///< Below the data root.
  std::map<std::string, std::string> held;  ///< The files of the folder that it leads to.
  std::function<void(LauncherTest&)> before;
  std::function<std::string(LauncherTest&)> act;
  std::string outcome;  ///< Where "{link}" stands for the message that names the link.
  bool moves_the_link = false;
};

void PrintTo(const PlantedLink& planted, std::ostream* out) {
  *out << planted.name;
}

class Links : public LauncherTest, public testing::WithParamInterface<PlantedLink> {
 public:
  static std::vector<PlantedLink> cases();

 protected:
  Links() { sign_in(); }

  static void upload_first(LauncherTest& test) {
    static_cast<Links&>(test).upload("1.0", "Tool.exe", sample_tool());
  }

  static std::string outcome(LauncherTest& test, std::string_view command,
                             const Arguments& arguments) {
    return failure_of(static_cast<Links&>(test).invoke(command, arguments));
  }

  const Path outside_ = folder_.path() / "outside";
};

std::vector<PlantedLink> Links::cases() {
  const Arguments ferrymoth{{"productId", "ferrymoth"}};
  const auto install = [=](LauncherTest& test) {
    return outcome(test, "install_product", ferrymoth);
  };
  const auto statuses = [](LauncherTest& test) {
    const auto answer = static_cast<Links&>(test).call("get_all_statuses");
    return boost::json::serialize(answer.as_array().at(0).at("installed"));
  };
  const auto prune = [](LauncherTest& test) {
    prune_old_releases(static_cast<Links&>(test).paths_, "ferrymoth", std::nullopt);
    return std::string("(pruned)");
  };
  const auto manifest = [](const std::string& version) {
    return to_json(ReleaseManifest{.product_id = "ferrymoth",
                                   .version = version,
                                   .filename = "Tool.exe",
                                   .sha256 = std::string(64, '0')},
                   JsonStyle::pretty);
  };
  const std::map<std::string, std::string> versions = {{"1.0/manifest.json", manifest("1.0")},
                                                       {"1.1/manifest.json", manifest("1.1")},
                                                       {"1.2/manifest.json", manifest("1.2")},
                                                       {"1.3/manifest.json", manifest("1.3")}};
  const std::map<std::string, std::string> other_app = {{"app/FerryMoth.exe", "another program"}};
  const std::map<std::string, std::string> icon = {{"tool.png", "another picture"}};
  const auto add_tool = [](LauncherTest& test) {
    static_cast<Links&>(test).call(
        "create_product",
        {{"id", "tool"}, {"name", "Tool"}, {"tagline", ""}, {"description", ""}, {"accent", ""}});
  };
  const auto icon_source = [](LauncherTest& test) {
    return platform::path_text(static_cast<Links&>(test).folder_.write("icon.png", "picture"));
  };

  const Path install_folder = Path("installs") / "ferrymoth";
  const Path leftovers_folder = Path("installs") / "ferrymoth.removed";
  const Path releases_folder = Path("releases") / "ferrymoth";
  return {
      {"InstallFolderInstall", install_folder, other_app, upload_first, install, "{link}"},
      {"InstallFolderStatus", install_folder, other_app, {}, statuses, "null"},
      {"LeftoversFolderStatus", leftovers_folder, other_app, {}, statuses, "null"},
      {"InstallFolderUninstall",
       install_folder,
       other_app,
       {},
       [=](LauncherTest& test) { return outcome(test, "uninstall_product", ferrymoth); },
       "Failed to uninstall: {link}"},
      {"InstallsInstall",
       "installs",
       {{"ferrymoth/app/FerryMoth.exe", "program"}},
       upload_first,
       install,
       "{link}"},
      {"AppFolderInstall",
       install_folder / "app",
       {{"Tool.exe", "program"}},
       upload_first,
       install,
       "(no failure)",
       true},
      {"ReleasesFolderPrune", releases_folder, versions, {}, prune, "(pruned)"},
      {"ReleasesFolderList",
       releases_folder,
       {{"1.0/manifest.json.old", manifest("1.0")}, {"1.0/Tool.exe", "program"}},
       {},
       [](LauncherTest& test) {
         const auto answer =
             static_cast<Links&>(test).call("list_releases", {{"productId", "ferrymoth"}});
         return boost::json::serialize(answer);
       },
       "[]"},
      {"ReleasesFolderUpload",
       releases_folder,
       versions,
       {},
       [](LauncherTest& test) {
         auto& links = static_cast<Links&>(test);
         return failure_of(links.invoke("upload_release", links.upload_of("2.0", "Tool.exe", "")));
       },
       "{link}"},
      {"VersionFolderPrune",
       releases_folder / "0.9",
       {{"manifest.json", manifest("0.9")}},
       [](LauncherTest& test) {
         for (const auto* version : {"1.1", "1.2"}) {
           static_cast<Links&>(test).upload(version, "Tool.exe", sample_tool());
         }
       },
       prune,
       "(pruned)"},
      {"IconsDelete", "product-icons", icon, add_tool,
       [](LauncherTest& test) { return outcome(test, "delete_product", {{"productId", "tool"}}); },
       "(no failure)"},
      {"IconsSet", "product-icons", icon, add_tool,
       [=](LauncherTest& test) {
         return outcome(test, "set_product_icon",
                        {{"productId", "tool"}, {"iconSourcePath", icon_source(test)}});
       },
       "{link}"},
  };
}

TEST_P(Links, InTheDataRootAreNeverFollowedToChangeWhatTheyLeadTo) {
  const auto& planted = GetParam();
  if (planted.moves_the_link && !moves_links_themselves()) {
    GTEST_SKIP() << "Wine moves the folder that a link of its Unix side leads to";
  }
  for (const auto& [name, bytes] : planted.held) folder_.write(outside_ / name, bytes);
  const auto held = files_below(outside_);
  if (planted.before) planted.before(*this);
  const auto link = paths_.root / planted.link;
  if (platform::path_exists(link)) must(platform::remove_tree(link));
  must(platform::create_folders(link.parent_path()));
  make_link(outside_, link);

  const auto message = platform::path_text(link.preferred()) +
                       " is a link, and the launcher follows no link in its data folder";
  auto expected = planted.outcome;
  if (const auto at = expected.find("{link}"); at != std::string::npos) {
    expected.replace(at, 6, message);
  }
  EXPECT_EQ(planted.act(*this), expected);
  EXPECT_EQ(files_below(outside_), held);
}

INSTANTIATE_TEST_SUITE_P(Planted, Links, testing::ValuesIn(Links::cases()),
                         [](const auto& planted) { return planted.param.name; });

/// A link in an install that leads to a program outside the data root.
struct ProgramBehindALink {
  std::string name;
  std::function<void(LauncherTest&)> before;
  Path link;           ///< Below the data root.
  std::string target;  ///< What it leads to, below the outside folder: the folder itself if empty.
  bool is_to_a_file = false;
  bool moves_the_link = false;
  /// Planted while Launch records the program that it found, in place of what was there, rather
  /// than before.
  bool is_planted_as_the_program_is_recorded = false;
  std::string launched = "Product not installed";
};

void PrintTo(const ProgramBehindALink& planted, std::ostream* out) {
  *out << planted.name;
}

class ProgramLinks : public LauncherTest, public testing::WithParamInterface<ProgramBehindALink> {
 public:
  static std::vector<ProgramBehindALink> cases();

 protected:
  ProgramLinks() { sign_in(); }

  /// An install of the real tool, whose program has gone since.
  static void install_then_lose_the_program(LauncherTest& test) {
    auto& links = static_cast<ProgramLinks&>(test);
    links.upload("1.0", "Tool.exe", sample_tool());
    links.call("install_product", links.ferrymoth_);
    must(platform::remove_file(installed_app_dir(links.paths_, "ferrymoth") / "Tool.exe"));
  }

  /// A program that the launcher found in a folder of the app folder and recorded, and whose folder
  /// has gone since.
  static void record_a_program_in_bin_then_lose_the_folder(LauncherTest& test) {
    auto& links = static_cast<ProgramLinks&>(test);
    const auto bin = installed_app_dir(links.paths_, "ferrymoth") / "bin";
    links.folder_.write(bin / "FerryMoth.exe", sample_tool());
    links.call("get_all_statuses");
    EXPECT_EQ(must(load_installed_info(links.paths_, "ferrymoth"))->path,
              platform::path_text(bin / "FerryMoth.exe"));
    must(platform::remove_tree(bin));
  }

  static void place_an_unrecorded_program(LauncherTest& test) {
    auto& links = static_cast<ProgramLinks&>(test);
    links.folder_.write(installed_app_dir(links.paths_, "ferrymoth") / "FerryMoth.exe",
                        sample_tool());
  }

  const Path outside_ = folder_.path() / "outside";
  const Path outside_program_ = outside_ / "FerryMoth.exe";
  const Path pipe_ = folder_.path() / "pipe";
};

std::vector<ProgramBehindALink> ProgramLinks::cases() {
  const Path install = Path("installs") / "ferrymoth";
  return {
      {"AppFolder", {}, install / "app", ""},
      {"FolderInTheAppFolder", {}, install / "app" / "bin", ""},
      {"ProgramInTheAppFolder", {}, install / "app" / "FerryMoth.exe", "FerryMoth.exe", true},
      {"FolderInPlaceOfAMissingProgram", install_then_lose_the_program, install / "app" / "bin",
       ""},
      {"RecordedProgram", install_then_lose_the_program, install / "app" / "Tool.exe",
       "FerryMoth.exe", true},
      {"FolderOfTheRecordedProgram", record_a_program_in_bin_then_lose_the_folder,
       install / "app" / "bin", ""},
      {"AppFolderAsTheFoundProgramIsRecorded", place_an_unrecorded_program, install / "app", "",
       false, false, true, "Installed executable missing"},
      {"InstallFolder", {}, install, ""},
      {"Record", {}, install / "installed.json", "installed.json", true},
      {"RecordToAFolder", {}, install / "installed.json", ""},
      {"RecordToADevice", {}, install / "installed.json", platform::path_text(null_device()), true},
      {"RecordToAPipe",
       [](LauncherTest& test) { make_pipe(static_cast<ProgramLinks&>(test).pipe_); },
       install / "installed.json", "../pipe", true},
      {"SetAsideAppFolder", {}, Path("installs") / "ferrymoth.previous" / "app", "", false, true},
  };
}

TEST_P(ProgramLinks, LeadToNoProgramThatIsAdoptedOrLaunched) {
  const auto& planted = GetParam();
  if (planted.is_to_a_file && !moves_links_themselves()) {
    GTEST_SKIP() << "Wine shows a link of its Unix side to a file as the file itself";
  }
  if (planted.moves_the_link && !moves_links_themselves()) {
    GTEST_SKIP() << "Wine moves the folder that a link of its Unix side leads to";
  }
  folder_.write(outside_program_, sample_tool());
  folder_.write(outside_ / "installed.json",
                to_json(InstalledInfo{.product_id = "ferrymoth",
                                      .version = "9.9",
                                      .path = platform::path_text(outside_program_),
                                      .installed_at = "2026-01-01T00:00:00+00:00"},
                        JsonStyle::pretty));
  const auto held = files_below(outside_);
  if (planted.before) planted.before(*this);
  const auto link = paths_.root / planted.link;
  const auto plant = [&] {
    must(platform::create_folders(link.parent_path()));
    make_link(planted.target.empty() ? outside_ : outside_ / planted.target, link);
  };
  const auto record = installed_info_path(paths_, "ferrymoth");
  std::optional<FileChangeWatch> watch;
  if (planted.is_planted_as_the_program_is_recorded) {
    // Between the search for the program and its start.
    watch.emplace([&](platform::FileChange change, const Path& path) {
      if (change != platform::FileChange::rename || path != platform::staged_path(record)) return;
      must(platform::remove_tree(link));
      plant();
    });
  } else {
    plant();
  }

  const auto launched =
      failure_of(invoke("launch_product", with(ferrymoth_, {{"runAsAdmin", false}})));
  watch.reset();
  if (launched == "(no failure)") {
    EXPECT_TRUE(eventually(
        [&] { return close_processes(platform::path_text(outside_program_)).has_value(); }));
  }
  EXPECT_EQ(launched, planted.launched);
  const auto statuses = call("get_all_statuses");
  EXPECT_EQ(boost::json::serialize(statuses.as_array().at(0).at("installed")), "null");
  if (record != link && !record.is_below(link)) {
    EXPECT_FALSE(platform::path_exists(record));
  }
  // Nor does a record that is a link keep the install from going.
  if (record == link) {
    EXPECT_EQ(failure_of(invoke("uninstall_product", ferrymoth_)), "(no failure)");
  }
  EXPECT_EQ(files_below(outside_), held);
}

INSTANTIATE_TEST_SUITE_P(Planted, ProgramLinks, testing::ValuesIn(ProgramLinks::cases()),
                         [](const auto& planted) { return planted.param.name; });

using OutsideTheDataRoot = LauncherTest;

TEST_F(OutsideTheDataRoot, ARecordedProgramIsHonouredAsStoredLinkOrNot) {
  sign_in();
  const auto program = folder_.write("tools/ferrymoth-1.2.exe", sample_tool());
  // As a system's folder of programs holds links to them.
  const auto link = folder_.path() / "bin" / "FerryMoth.exe";
  must(platform::create_folders(link.parent_path()));
  make_link(program, link);
  const auto as_text = [](const std::optional<InstalledInfo>& installed) {
    return installed ? to_json(*installed) : "(none)";
  };
  for (const auto& recorded : {program, link}) {
    SCOPED_TRACE(recorded);
    const InstalledInfo info{.product_id = "ferrymoth",
                             .version = "1.2",
                             .path = platform::path_text(recorded),
                             .installed_at = "2026-01-01T00:00:00+00:00"};
    must(save_installed_info(installed_info_path(paths_, "ferrymoth"), info));
    EXPECT_EQ(as_text(status().installed), to_json(info));
    EXPECT_FALSE(status().running);

    EXPECT_EQ(failure_of(invoke("launch_product", with(ferrymoth_, {{"runAsAdmin", false}}))),
              "(no failure)");
    EXPECT_TRUE(eventually([&] { return status().running; }));
    EXPECT_EQ(failure_of(invoke("quit_product", ferrymoth_)), "(no failure)");
    EXPECT_TRUE(eventually([&] { return !status().running; }));
    EXPECT_EQ(as_text(must(load_installed_info(paths_, "ferrymoth"))), to_json(info));
  }
}

}  // namespace
}  // namespace orlint::test
