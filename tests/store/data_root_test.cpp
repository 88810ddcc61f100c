#include <future>
#include <set>
#include <thread>

#include "base/json_writer.h"
#include "store/built_in_catalog.h"
#include "store/hashing.h"
#include "support/fixture.h"

namespace orlint::test {
namespace {

using DataRoot = LauncherTest;
using testing::ElementsAre;
using namespace std::chrono_literals;

/// What `read` answers. A read that waits for a writer of `pipe` fails the test, and is then given
/// one and the pipe's end, so that it cannot hold up the suite.
Result<std::string> answer_beside_pipe(const std::function<Result<std::string>()>& read,
                                       const Path& pipe) {
  auto answer = std::async(std::launch::async, read);
  if (answer.wait_for(20s) == std::future_status::timeout) {
    ADD_FAILURE() << "waits for a writer of " << pipe;
    open_and_close_writer(pipe);
  }
  return answer.get();
}

TEST_F(DataRoot, FirstUseWritesOnlyTheBuiltInCatalog) {
  EXPECT_EQ(invoke("get_ui_prefs"), R"({"shellTheme":null})");
  EXPECT_EQ(invoke("get_current_user"), "null");
  EXPECT_EQ(invoke("get_catalog"), to_json(default_catalog()));
  EXPECT_THAT(names_in(paths_.root), ElementsAre("catalog.json", "installs", "releases"));
  EXPECT_EQ(contents(paths_.catalog), to_json(default_catalog(), JsonStyle::pretty));
}

TEST_F(DataRoot, AFileThatDoesNotReadFailsItsCommandAndStays) {
  for (const auto& [bytes, message] :
       {std::pair{"{\"shellTheme\":\"\xFF\"}", "stream did not contain valid UTF-8"},
        std::pair{"7", "invalid type: integer `7`, expected struct UiPrefs at line 1 column 1"}}) {
    folder_.write(paths_.prefs, bytes);
    EXPECT_EQ(refusal("set_shell_theme", {{"theme", "ink"}}), message);
    EXPECT_EQ(contents(paths_.prefs), bytes);
  }
  must(platform::create_folders(paths_.users));
  EXPECT_FALSE(invoke("get_current_user"));
}

/// A file of the data root, and a read of it through the launcher.
using FileRead = std::pair<Path, std::function<Result<std::string>()>>;

class DataRootFiles : public LauncherTest {
 protected:
  /// With a file in every place that is read.
  DataRootFiles() {
    sign_in();
    upload("1.0", "Tool.exe", sample_tool());
    call("install_product", ferrymoth_);
    call("get_bridge_info");
    call("set_shell_theme", {{"theme", "ink"}});
    call("sync_cloud_session",
         {{"email", "a@b"}, {"isAdmin", true}, {"cloudUserId", "id"}, {"accessToken", "token"}});
    sign_in();
  }

  static Result<std::string> as_text(const auto& result) {
    TRY(result);
    return "(read)";
  }

  /// The records, which are read whole.
  std::vector<FileRead> record_reads() {
    return {
        {paths_.catalog, [&] { return invoke("get_catalog"); }},
        {paths_.users, [&] { return invoke("get_current_user"); }},
        {paths_.prefs, [&] { return invoke("get_ui_prefs"); }},
        {paths_.root / "bridge.token", [&] { return invoke("get_bridge_info"); }},
        {installed_info_path(paths_, "ferrymoth"),
         [&] { return invoke("get_product_status", ferrymoth_); }},
        {release_manifest_path(release_), [&] { return invoke("list_releases", ferrymoth_); }},
        {cloud_session_path(paths_),
         [&] { return as_text(load_cloud_session(cloud_session_path(paths_))); }},
    };
  }

  /// The records, a build and an icon.
  std::vector<FileRead> file_reads() {
    auto reads = record_reads();
    reads.emplace_back(release_ / "Tool.exe",
                       [&] { return invoke("install_product", ferrymoth_); });
    reads.emplace_back(product_icon_path(paths_, "ferrymoth"), [&] {
      return as_text(platform::read_file(product_icon_path(paths_, "ferrymoth")));
    });
    return reads;
  }

  const Path release_ = release_dir(paths_, "ferrymoth", "1.0");
};

TEST_F(DataRootFiles, OnlyRegularFilesAreReadAndAnythingElseIsToldAtOnceAndLeft) {
  for (const auto& [file, read] : file_reads()) {
    const auto kept = file + ".kept";
    if (platform::path_exists(file)) must(platform::move_path(file, kept));
    must(platform::create_folders(file.parent_path()));

    make_pipe(file);
    EXPECT_EQ(failure_of(answer_beside_pipe(read, file)),
              platform::path_text(file) + " is not a regular file");
    EXPECT_TRUE(is_pipe(file)) << file;
    remove_odd_file(file);

    make_link(null_device(), file);
    // Unless it is an install record, which is passed over unread where it shows as a link.
    const bool is_passed_over =
        file == installed_info_path(paths_, "ferrymoth") && platform::is_link(file);
    const auto message = platform::path_text(file) + " is not a regular file";
    EXPECT_EQ(failure_of(read()), is_passed_over ? "(no failure)" : message);
    const auto info = platform::file_info(file);
    EXPECT_TRUE(info && !info->is_file && !info->is_folder) << file;
    remove_odd_file(file);

    must(platform::create_folders(file));
    EXPECT_EQ(failure_of(read()), platform::path_text(file) + " is not a regular file");
    EXPECT_TRUE(platform::file_info(file).value_or(platform::FileInfo{}).is_folder) << file;
    must(platform::remove_tree(file));
    if (platform::path_exists(kept)) must(platform::move_path(kept, file));
  }
  EXPECT_EQ(status().installed->version, "1.0");
}

TEST_F(DataRootFiles, ARecordLargerThanItsBoundIsToldAtOnceAndLeft) {
  const auto size_of = [](const Path& file) { return must(platform::file_info(file)).size; };
  for (const auto& [file, read] : record_reads()) {
    const auto kept = contents(file);
    // Sparse, and far larger once, which would not fit in the memory.
    for (const auto size : {kLargestRecord + 1, std::uint64_t{10} << 30}) {
      resize_sparsely(file, size);
      EXPECT_EQ(failure_of(read()), platform::path_text(file) + " is too large");
      EXPECT_EQ(size_of(file), size) << file;
      if (file != paths_.catalog) break;
    }
    folder_.write(file, kept);
  }
  resize_sparsely(paths_.prefs, kLargestRecord);
  EXPECT_EQ(failure_of(invoke("get_ui_prefs")), "trailing characters at line 3 column 2");
}

TEST_F(DataRoot, AResetEmptiesTheFolderThatALinkedRootLeadsTo) {
  const auto real_root = folder_.path() / "roaming profile";
  must(platform::create_folders(real_root));
  make_link(real_root, paths_.root);
  sign_in();
  call("sync_cloud_session",
       {{"email", "a@b"}, {"isAdmin", true}, {"cloudUserId", "id"}, {"accessToken", "token"}});
  call("get_bridge_info");
  upload("1.0", "Tool.exe", sample_tool());

  EXPECT_EQ(invoke("reset_local_data"), "null");
  EXPECT_TRUE(platform::is_link(paths_.root));
  EXPECT_THAT(names_in(real_root),
              ElementsAre("catalog.json", "installs", "releases", "users.json"));
  EXPECT_THAT(names_in(paths_.releases), ElementsAre());
  EXPECT_EQ(invoke("get_current_user"), "null");
}

/// A command that deletes cached releases.
struct ReleaseDeletion {
  std::string name;
  std::function<void(LauncherTest&)> act;
};

void PrintTo(const ReleaseDeletion& deletion, std::ostream* out) {
  *out << deletion.name;
}

class ReleaseDeletions : public LauncherTest, public testing::WithParamInterface<ReleaseDeletion> {
 public:
  static std::vector<ReleaseDeletion> cases() {
    return {
        {"Reset", [](LauncherTest& test) { deleting(test).call("reset_local_data"); }},
        // With two spare releases beside the latest, the fourth prunes the first.
        {"Pruning",
         [](LauncherTest& test) {
           for (const auto* version : {"1.2", "1.3"}) {
             deleting(test).upload(version, "Tool.exe", version);
           }
         }},
        {"ProductDeletion",
         [](LauncherTest& test) {
           auto& deletions = deleting(test);
           deletions.call("delete_product", deletions.ferrymoth_);
         }},
    };
  }

 private:
  static ReleaseDeletions& deleting(LauncherTest& test) {
    return static_cast<ReleaseDeletions&>(test);
  }
};

TEST_P(ReleaseDeletions, KilledAtAnyDeletionListNoBuildThatIsGone) {
  using platform::FileChange;
  sign_in();
  upload("1.0", "Tool.exe", "one");
  upload("1.1", "Tool.exe", "two");
  // And 1.1 as a kill left it while another build was taking its place.
  FileTree replacing;
  {
    const FileChangeWatch watch([&](FileChange, const Path& path) {
      if (path.filename() == Path("Tool.exe.part")) replacing = tree_of(paths_.releases);
    });
    upload("1.1", "Tool.exe", "three");
  }
  ASSERT_TRUE(replacing.contains("ferrymoth/1.1/manifest.json.old"));
  lay_out(paths_.releases, replacing);
  const auto stored_catalog = contents(paths_.catalog);

  std::set<FileTree> moments;
  {
    const FileChangeWatch watch([&](FileChange change, const Path& path) {
      const auto tree = tree_of(paths_.releases);
      Texts going;
      for (const auto& [name, bytes] : tree) {
        const auto file = paths_.releases / platform::local_path(name);
        if (change == FileChange::removal && (file == path || file.is_below(path))) {
          going.push_back(name);
        }
      }
      // A removal may have taken any of the files below it when the kill came.
      for (std::size_t gone = 0; gone < std::size_t{1} << going.size(); ++gone) {
        auto moment = tree;
        for (std::size_t file = 0; file < going.size(); ++file) {
          if (gone >> file & 1) moment.erase(going[file]);
        }
        moments.insert(std::move(moment));
      }
    });
    GetParam().act(*this);
  }
  EXPECT_FALSE(platform::path_exists(release_dir(paths_, "ferrymoth", "1.0")));
  ASSERT_GE(moments.size(), 4U);
  // As the checks need it: a deletion changes the catalog only after the files, if at all.
  folder_.write(paths_.catalog, stored_catalog);

  for (const auto& moment : moments) {
    std::string names;
    for (const auto& [name, bytes] : moment) names += ' ' + name;
    lay_out(paths_.releases, moment);
    const auto releases = call("list_releases", ferrymoth_);
    for (const auto& listed : releases.as_array()) {
      const auto build =
          release_dir(paths_, "ferrymoth", std::string(listed.at("version").as_string())) /
          platform::local_path(listed.at("filename").as_string());
      EXPECT_EQ(sha256_file(build).value_or("(gone)"), std::string(listed.at("sha256").as_string()))
          << "with" << names;
    }
    for (const auto* version : {"1.0", "1.1"}) {
      auto catalog = must(load_catalog(paths_));
      std::ranges::find(catalog.products, "ferrymoth", &Product::id)->latest_version = version;
      must(save_catalog(paths_.catalog, catalog));
      EXPECT_THAT(failure_of(invoke("install_product", ferrymoth_)),
                  testing::AnyOf("(no failure)", "Release manifest missing"))
          << version << " with" << names;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, ReleaseDeletions, testing::ValuesIn(ReleaseDeletions::cases()),
                         [](const auto& deletion) { return deletion.param.name; });

TEST_F(DataRoot, AnOlderCatalogGetsTheCurrentCopy) {
  const auto built_in = default_catalog().products;
  const Product own{.id = "own", .name = "Own"};
  Catalog old{{own,
               {.id = "cindermeter", .latest_version = "2", .accent = "mint"},
               {.id = "ferrymoth", .accent = "  "}},
              3};
  must(save_catalog(paths_.catalog, old));

  const auto catalog = must(load_catalog(paths_));
  EXPECT_EQ(catalog.marketing_rev, 4U);
  EXPECT_EQ(catalog.products.at(0), own);
  EXPECT_EQ(catalog.products.at(1).features, built_in.at(1).features);
  EXPECT_EQ(catalog.products.at(1).latest_version, "2");
  EXPECT_EQ(catalog.products.at(1).accent, "mint");
  EXPECT_EQ(catalog.products.at(2).accent, built_in.at(0).accent);
  EXPECT_EQ(contents(paths_.catalog), to_json(catalog, JsonStyle::pretty));

  old.marketing_rev = 7;
  folder_.write(paths_.catalog, to_json(old));
  EXPECT_EQ(must(load_catalog(paths_)), old);
  EXPECT_EQ(contents(paths_.catalog), to_json(old));
}

TEST_F(DataRoot, AManifestThatDoesNotReadFailsTheListing) {
  EXPECT_EQ(must(list_release_manifests(paths_, "ferrymoth")).size(), 0U);
  EXPECT_FALSE(platform::path_exists(paths_.releases));
  folder_.write(release_manifest_path(release_dir(paths_, "ferrymoth", "1.0")), "{}");
  EXPECT_EQ(failure_of(list_release_manifests(paths_, "ferrymoth")),
            "missing field `productId` at line 1 column 2");
}

TEST_F(DataRoot, OnlyTheCurrentUserGivesRights) {
  const User admin{"ada@example.com", true, std::nullopt};
  must(save_users_file(paths_, {.current_user = User{admin.email, false, std::nullopt},
                                .sessions = {{admin.email, admin}}}));
  EXPECT_EQ(failure_of(require_admin(paths_)), "Admin required");
}

TEST_F(DataRoot, AReaderOnAnotherThreadSeesWholeFilesAndFailsNoSave) {
  const UiPrefs prefs{std::string(200'000, 'x')};
  must(save_ui_prefs(paths_, prefs));
  const std::jthread reader([&](const std::stop_token& stop) {
    while (!stop.stop_requested()) {
      ASSERT_TRUE(load_ui_prefs(paths_).value_or(UiPrefs{}).shell_theme == prefs.shell_theme);
    }
  });
  for (int save = 0; save < 40; ++save) {
    EXPECT_EQ(failure_of(save_ui_prefs(paths_, prefs)), "(no failure)");
  }
}

}  // namespace
}  // namespace orlint::test
