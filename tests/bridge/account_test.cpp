#include "support/fixture.h"

namespace orlint::test {
namespace {

class Account : public LauncherTest {
 protected:
  const Arguments session_{{"email", " Ada@Example.com "}, {"isAdmin", true},
                           {"cloudUserId", " id "},        {"accessToken", " token "},
                           {"refreshToken", " "},          {"expiresAt", 1700000000}};
};

TEST_F(Account, ACloudSessionIsKeptUntilSignOut) {
  const auto user = R"({"email":"ada@example.com","isAdmin":true,"cloudUserId":"id"})";
  EXPECT_EQ(invoke("sync_cloud_session", session_), user);
  EXPECT_EQ(invoke("get_current_user"), user);
  const auto session = R"({
  "accessToken": "token",
  "refreshToken": null,
  "expiresAt": 1700000000,
  "userId": "id",
  "email": "ada@example.com"
})";
  EXPECT_EQ(contents(cloud_session_path(paths_)), session);

  EXPECT_EQ(invoke("sync_cloud_session", {{"email", "ada@example.com"}, {"isAdmin", false}}),
            R"({"email":"ada@example.com","isAdmin":false,"cloudUserId":"id"})");
  EXPECT_EQ(contents(cloud_session_path(paths_)), session);

  EXPECT_EQ(invoke("logout"), "null");
  EXPECT_EQ(invoke("get_current_user"), "null");
  EXPECT_FALSE(platform::path_exists(cloud_session_path(paths_)));
  EXPECT_EQ(call("login", {{"email", "ADA@example.com"}, {"password", ""}}).at("cloudUserId"),
            "id");
  EXPECT_EQ(refusal("login", {{"email", " "}, {"password", ""}}), "Email is required");
}

TEST_F(Account, ASessionFileThatCannotBeTouchedFailsSignOutButNotSignIn) {
  folder_.write(cloud_session_path(paths_) / "in the way", "");
  EXPECT_TRUE(invoke("sync_cloud_session", session_));
  const auto users = contents(paths_.users);
  EXPECT_FALSE(invoke("logout"));
  EXPECT_EQ(call("get_current_user").at("email"), "ada@example.com") << "still signed in, as told";
  EXPECT_EQ(contents(paths_.users), users);
}

TEST_F(Account, TheBridgeTokenIsRandomLastingAndNotAnswered) {
  const auto file = paths_.root / "bridge.token";
  auto info = call("get_bridge_info").as_object();
  const auto token = contents(file);
  EXPECT_EQ(info.at("tokenPath").as_string(), platform::path_text(file));
  info.erase("tokenPath");
  EXPECT_EQ(info, (Arguments{{"baseUrl", "http://127.0.0.1:17480"},
                             {"host", "127.0.0.1"},
                             {"port", 17480},
                             {"tokenFilename", "bridge.token"},
                             {"tokenHeader", "X-Orlint-Bridge-Token"}}));
  call("get_bridge_info");
  EXPECT_EQ(contents(file), token);

  folder_.write(file, "");
  call("get_bridge_info");
  EXPECT_EQ(contents(file).size(), 64U);
  EXPECT_NE(contents(file), token);
}

}  // namespace
}  // namespace orlint::test
