#include <thread>

#include "base/json_writer.h"
#include "store/built_in_catalog.h"
#include "support/fixture.h"

namespace orlint::test {
namespace {

using DataRoot = LauncherTest;
using testing::ElementsAre;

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
