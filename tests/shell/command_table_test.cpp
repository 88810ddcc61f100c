#include "base/identity.h"
#include "store/hashing.h"
#include "support/fixture.h"

namespace orlint::test {
namespace {

using Commands = LauncherTest;
using boost::json::array;
using testing::ElementsAre;

TEST_F(Commands, ABadCallIsRefusedBeforeAnyWork) {
  EXPECT_EQ(refusal("Get_catalog"), "Command Get_catalog not found");
  struct Case {
    std::string command;
    Arguments arguments;
    std::string key;
    std::string reason;
  };
  const Case cases[] = {
      {"upload_release", ferrymoth_, "version",
       "command upload_release missing required key version"},
      {"install_product",
       {{"productId", nullptr}},
       "productId",
       "invalid type: null, expected a string"},
      {"launch_product", with(ferrymoth_, {{"runAsAdmin", "true"}}), "runAsAdmin",
       R"(invalid type: string "true", expected a boolean)"},
      {"apply_launcher_update",
       {{"downloadUrl", ""}, {"expectedSha256", 1}},
       "expectedSha256",
       "invalid type: integer `1`, expected a string"},
      {"sync_latest_versions",
       {{"updates", array{Arguments{{"version", "1"}}}}},
       "updates",
       "missing field `productId`"},
      {"sync_latest_versions",
       {{"updates", array{array{"a", "1"}, array{"a", "1", "x"}}}},
       "updates",
       "invalid length 3, expected fewer elements in array"},
      {"sync_cloud_products",
       {{"products", array(1, array{"i", "n", "t", "d", "a"})}},
       "products",
       "invalid length 5, expected struct CloudProductSync with 8 elements"},
  };
  for (const auto& [command, arguments, key, reason] : cases) {
    EXPECT_EQ(refusal(command, arguments),
              (testing::Message() << "invalid args `" << key << "` for command `" << command
                                  << "`: " << reason)
                  .GetString());
  }
  EXPECT_FALSE(platform::path_exists(paths_.root));
}

TEST_F(Commands, EachChecksTheRightThatItNeeds) {
  const Arguments all{{"productId", "ferrymoth"},
                      {"id", "new"},
                      {"name", "New"},
                      {"tagline", ""},
                      {"description", ""},
                      {"accent", ""},
                      {"iconSourcePath", ""},
                      {"version", "1"},
                      {"sourcePath", ""},
                      {"filename", ""},
                      {"downloadUrl", ""},
                      {"sha256", ""},
                      {"setLatest", true},
                      {"changelogNotes", array()},
                      {"order", array()},
                      {"products", array()},
                      {"updates", array()}};
  const auto for_admins = {"create_product",      "delete_product",   "set_product_icon",
                           "update_product_copy", "reorder_products", "upload_release",
                           "set_latest_version",  "reset_local_data"};
  const auto for_users = {"apply_product_order",    "sync_cloud_products", "sync_latest_versions",
                          "cache_release_from_url", "uninstall_product",   "quit_product"};
  for (const auto& commands : {for_admins, for_users}) {
    for (const auto* command : commands)
      EXPECT_EQ(refusal(command, all), "Not signed in") << command;
  }
  sign_in(false);
  for (const auto* command : for_admins)
    EXPECT_EQ(refusal(command, all), "Admin required") << command;
  for (const auto* command : for_users) {
    EXPECT_THAT(refusal(command, all),
                testing::Not(testing::AnyOf("Not signed in", "Admin required")));
  }
}

TEST_F(Commands, TheBuildIsDescribedWithoutADataRoot) {
  EXPECT_EQ(call("get_app_version", {{"ignored", 1}}).as_string(), kAppVersion);
  EXPECT_EQ(call("get_app_build_info").at("sha256").as_string(),
            must(sha256_file(must(platform::program_path()))));
  EXPECT_FALSE(platform::path_exists(paths_.root));
}

TEST_F(Commands, AResetLeavesANewDataRoot) {
  sign_in();
  EXPECT_EQ(invoke("set_shell_theme", {{"theme", " Any "}}), R"({"shellTheme":" Any "})");
  EXPECT_EQ(contents(paths_.prefs), "{\n  \"shellTheme\": \" Any \"\n}");
  upload("1.0", "Tool.exe", "build");

  EXPECT_EQ(invoke("reset_local_data"), "null");
  EXPECT_EQ(call("get_data_root").as_string(), platform::path_text(paths_.root));
  EXPECT_THAT(names_in(paths_.root),
              ElementsAre("catalog.json", "installs", "releases", "users.json"));
  EXPECT_THAT(names_in(paths_.releases), ElementsAre());
  EXPECT_TRUE(must(load_users_file(paths_)).sessions.empty());
}

}  // namespace
}  // namespace orlint::test
