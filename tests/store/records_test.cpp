#include "base/json_reader.h"
#include "base/json_writer.h"
#include "support/fixture.h"

namespace orlint::test {
namespace {

/// What `text` is written back as, or why it does not read.
template <class T>
std::string reread(std::string_view text) {
  const auto record = parse_json<T>(text);
  return record ? to_json(*record) : record.error();
}

struct Case {
  std::string (*read)(std::string_view);
  std::string text;
  std::string expected;
};

TEST(Records, FileLayoutIsExact) {
  const User user{"a/é\"\\\b\f\n\r\t\x1F\x7F", true, std::nullopt};
  EXPECT_EQ(to_json(UsersFile{.sessions = {{"a", user}}}, JsonStyle::pretty), R"({
  "currentUser": null,
  "sessions": {
    "a": {
      "email": "a/é\"\\\b\f\n\r\t\u001f)"
                                                                              "\x7F"
                                                                              R"(",
      "isAdmin": true,
      "cloudUserId": null
    }
  }
})");
  EXPECT_EQ(to_json(UsersFile{}, JsonStyle::pretty),
            "{\n  \"currentUser\": null,\n  \"sessions\": {}\n}");
  EXPECT_EQ(to_json(std::vector<Texts>{{}, {"a", "b"}}, JsonStyle::pretty),
            "[\n  [],\n  [\n    \"a\",\n    \"b\"\n  ]\n]");
}

TEST(Records, ReadWithDefaultsAndAreWrittenInDeclaredOrder) {
  const Case cases[] = {
      {reread<Catalog>, " {\"products\":[],\"x\":{\"y\":[1]}}\r\n",
       R"({"products":[],"marketingRev":0})"},
      {reread<Catalog>,
       R"({"marketingRev":4294967295,"products":[["i","n","t","d",["f"],null,"a",[["1","2",[]]]]]})",
       R"({"products":[{"id":"i","name":"n","tagline":"t","description":"d","features":["f"],)"
       R"("latestVersion":null,"accent":"a","changelog":[{"version":"1","date":"2","notes":[]}],)"
       R"("iconPath":null,"iconUrl":null}],"marketingRev":4294967295})"},
      {reread<UsersFile>,
       R"({"sessions":{"a":["x",true,"id"],"a":{"\u0065mail":"y","isAdmin":false}}})",
       R"({"currentUser":null,"sessions":{"a":{"email":"y","isAdmin":false,"cloudUserId":null}}})"},
      {reread<UiPrefs>, "[]", R"({"shellTheme":null})"},
      {reread<CloudBridgeSession>, R"({"userId":"u","accessToken":"t","expiresAt":-1})",
       R"({"accessToken":"t","refreshToken":null,"expiresAt":-1,"userId":"u","email":""})"},
      {reread<ReleaseManifest>, R"(["p","v","f",18446744073709551615,"s","u",[]])",
       R"({"productId":"p","version":"v","filename":"f","size":18446744073709551615,)"
       R"("sha256":"s","uploadedAt":"u","changelogNotes":[]})"},
      {reread<InstalledInfo>, R"(["p","v","f","t"])",
       R"({"productId":"p","version":"v","path":"f","installedAt":"t","releaseSha256":null})"},
  };
  for (const auto& [read, text, expected] : cases) EXPECT_EQ(read(text), expected);
}

TEST(Records, TheFirstFaultIsNamed) {
  const Case cases[] = {
      {reread<Catalog>, R"({"products":[],"marketingRev":4.0})",
       "invalid type: floating point `4.0`, expected u32"},
      {reread<Catalog>, R"({"marketingRev":-1})", "invalid value: integer `-1`, expected u32"},
      {reread<Catalog>, R"({"marketingRev":4294967296})",
       "invalid value: integer `4294967296`, expected u32"},
      {reread<Catalog>, R"({"marketingRev":null})", "invalid type: null, expected u32"},
      {reread<Catalog>, R"({"products":{}})", "invalid type: map, expected a sequence"},
      {reread<Catalog>, R"({"products":[7, this is no JSON)",
       "invalid type: integer `7`, expected struct Product"},
      {reread<Product>, R"({"ID":"a","name":"n"})", "missing field `id`"},
      {reread<Product>, R"({"latestVersion":null,"latestVersion":null})",
       "duplicate field `latestVersion`"},
      {reread<Product>, R"(["i","n","t","d",[]])",
       "invalid length 5, expected struct Product with 10 elements"},
      {reread<ChangelogEntry>, R"(["v","d",[],1])", "trailing characters"},
      {reread<ChangelogEntry>, R"(["v","d",[], ])", "trailing comma"},
      {reread<User>, R"({"isAdmin":"true"})", R"(invalid type: string "true", expected a boolean)"},
      {reread<UsersFile>, R"({"sessions":[]})", "invalid type: sequence, expected a map"},
      {reread<CloudBridgeSession>, R"(["t"])",
       "invalid length 3, expected struct CloudBridgeSession with 5 elements"},
      {reread<CloudBridgeSession>, R"({"expiresAt":99999999999999999999})",
       "invalid value: integer `99999999999999999999`, expected i64"},
      {reread<UiPrefs>, R"({"shellTheme":false})",
       "invalid type: boolean `false`, expected a string"},
      {reread<UiPrefs>, R"({"skipped":[1,,2]})", "syntax error"},
      {reread<UiPrefs>, "\xEF\xBB\xBF{}", "syntax error"},
      {reread<UiPrefs>, R"({"shellTheme":"\uDC00"})", "illegal trailing surrogate"},
      {reread<UiPrefs>, R"({"skipped":1e99999999999})", "exponent overflow"},
      {reread<UiPrefs>, R"({"skipped":)" + std::string(100'000, '['), "too deep"},
  };
  for (const auto& [read, text, expected] : cases) {
    EXPECT_THAT(read(text), testing::StartsWith(expected + " at line 1 column "));
  }
}

TEST(Records, AnArgumentTakesTheLaterOfARepeatedKey) {
  const auto arguments = must(parse_json<Json>(
      R"({"products":[{"id":"a","name":"n","tagline":"t","description":"d","accent":"mint",)"
      R"("features":["x"],"id":"b","features":["y"]}]})"));
  std::vector<CloudProductSync> products;
  must(JsonReader(arguments.member("products").value()).read_all(products));
  EXPECT_EQ(to_json(products),
            R"([{"id":"b","name":"n","tagline":"t","description":"d","accent":"mint",)"
            R"("latestVersion":null,"features":["y"],"iconUrl":null}])");
}

TEST(Records, AFaultHasItsPosition) {
  EXPECT_EQ(reread<Catalog>(""), "unexpected end of input at line 1 column 0");
  EXPECT_EQ(reread<UsersFile>("{\n  \"currentUser\": null\n}"),
            "missing field `sessions` at line 3 column 1");
  EXPECT_EQ(reread<UiPrefs>("{\n \"shellTheme\": [1]}"),
            "invalid type: sequence, expected a string at line 2 column 16");
  EXPECT_EQ(reread<UiPrefs>("{}\n\n  x"), "trailing characters at line 3 column 3");
}

}  // namespace
}  // namespace orlint::test
