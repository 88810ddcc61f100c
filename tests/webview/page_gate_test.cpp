#include "webview/page_gate.h"

#include <boost/url/encode.hpp>
#include <boost/url/rfc/unreserved_chars.hpp>

#include "support/fixture.h"

namespace orlint::test {
namespace {

using namespace webview;
using platform::path_text;
using testing::Contains;
using testing::HasSubstr;
using testing::Pair;

const std::string kPage = "http://app.localhost";
const std::string kAssets = "http://asset.localhost";

/// An asset table of short texts, each a Brotli stream of one uncompressed block.
std::string packed(const std::map<std::string, std::string>& files) {
  std::string index;
  std::string bytes;
  for (const auto& [key, text] : files) {
    const auto last = text.size() - 1;
    bytes += {static_cast<char>(0x0B | last << 7), static_cast<char>(last >> 1), '\x80'};
    bytes += text + '\x03';
    index += R"(,{"key":")" + key + R"(","size":)" + std::to_string(text.size() + 4) + '}';
  }
  return '[' + index.substr(1) + "]\n" + bytes;
}

class PageGateTest : public testing::Test {
 protected:
  platform::ResourceResponse load(const Path& file, const std::string& route = "/KEY/asset/") {
    return gate_.respond(kAssets + route +
                         boost::urls::encode(path_text(file), boost::urls::unreserved_chars));
  }

  TempFolder folder_;
  const Path root_ = folder_.path() / "data";
  const std::string table_ = packed({{"/index.html", "document"},
                                     {"/assets/a b.js", "script"},
                                     {"/help.html", "help"},
                                     {"/help/index.html", "shadowed"},
                                     {"/docs/index.html", "docs"}});
  AppContext context_ = must(build_app_context(table_));
  PageGate gate_{context_,
                 {{"$APPDATA", root_}, {"$RESOURCE", folder_.path() / "program"}},
                 {kPage, kAssets, "KEY"}};
};

TEST_F(PageGateTest, ServesEmbeddedAssetsInLookupOrder) {
  for (const auto& [path, type, text] : std::vector<std::array<std::string, 3>>{
           {"/assets/a%20b.js?v=1#top", "text/javascript", "script"},
           {"/help", "text/html", "help"},
           {"/docs", "text/html", "docs"},
           {"/", "text/html", "document"},
           {"/missing.png", "text/html", "document"}}) {
    const auto response = gate_.respond(kPage + path);
    EXPECT_EQ(response.content_type, type) << path;
    EXPECT_EQ(std::get<std::string>(response.body), text) << path;
  }
}

TEST(AssetTableTest, ReportsWhatIsMissingOrDamaged) {
  auto table = packed({{"/a.js", "script"}});
  EXPECT_EQ(failure_of(must(AssetTable::read(table)).find("/b")), "asset not found: /b");
  EXPECT_FALSE(AssetTable::read(std::string_view(table).substr(0, table.size() - 1)));
  table.back() = '\0';
  EXPECT_FALSE(must(AssetTable::read(table)).find("/a.js"));
}

TEST_F(PageGateTest, ListensToItsOwnOriginOnly) {
  EXPECT_EQ(gate_.admit_message(gate_.start_url(), "KEY{}"), "{}");
  EXPECT_FALSE(gate_.admit_message(gate_.start_url(), "{}"));
  for (const auto& url :
       Texts{kAssets + "/", kPage + ".example.com/", kPage + ":8080/", kPage + "@example.com/",
             "https://app.localhost/", "blob:" + kPage + "/1", "about:blank", ""}) {
    EXPECT_FALSE(gate_.is_own(url)) << url;
    EXPECT_FALSE(gate_.admit_message(url, "KEY{}")) << url;
  }
  const auto icon = folder_.write("data/icon.png", "pixels");
  EXPECT_EQ(load(icon, "/asset/").status, 403);
  EXPECT_EQ(load(icon, "/KEZ/file/").status, 403);
  EXPECT_THAT(load(icon).headers, Contains(Pair("Access-Control-Allow-Origin", kPage)));
}

TEST_F(PageGateTest, GivesADevelopmentServerWhatTheOwnPageHasOnlyInABuildThatNamesIt) {
  const std::string server = "http://127.0.0.1:5173";
  const auto icon = folder_.write("data/icon.png", "pixels");
  EXPECT_EQ(context_.page_server, "");
  EXPECT_FALSE(gate_.is_own(server + "/index.html"));
  EXPECT_FALSE(gate_.admit_message(server + "/index.html", "KEY{}"));

  context_.page_server = server;  // As a development build passes it on.
  const PageGate dev(context_, {{"$APPDATA", root_}}, {kPage, kAssets, "KEY"});
  EXPECT_EQ(dev.start_url(), server + "/index.html");
  EXPECT_THAT(dev.start_script("channel"), HasSubstr(R"("origin":")" + server + '"'));
  EXPECT_EQ(dev.admit_message(server + "/index.html", "KEY{}"), "{}");
  EXPECT_FALSE(dev.admit_message(server + "/index.html", "{}"));
  const auto file = dev.respond(must(dev.file_url(path_text(icon))));
  EXPECT_EQ(file.status, 200);
  EXPECT_THAT(file.headers, Contains(Pair("Access-Control-Allow-Origin", server)));
  for (const auto& url : Texts{kPage + "/index.html", "http://127.0.0.1:5174/", "http://127.0.0.1/",
                               "http://localhost:5173/", "https://127.0.0.1:5173/"}) {
    EXPECT_FALSE(dev.is_own(url)) << url;
    EXPECT_FALSE(dev.admit_message(url, "KEY{}")) << url;
  }
  EXPECT_EQ(dev.respond(kPage + "/index.html").status, 403);
}

TEST_F(PageGateTest, ChecksWhereAPathLeads) {
  const auto icon = folder_.write("data/icons/a.png", "pixels");
  const auto secret = folder_.write("secret.png", "secret");
  EXPECT_EQ(contents(std::get<Path>(load(root_ / "icons/../icons/a.png").body)), "pixels");
  EXPECT_EQ(contents(std::get<Path>(gate_.respond(must(gate_.file_url(path_text(icon)))).body)),
            "pixels");

  for (const auto& path : {secret, root_ / "../secret.png", root_ / "..\\secret.png",
                           root_ / "no/../../secret.png", root_ / "../missing.png",
                           folder_.write("data-other/a.png", "x"), Path("icons/a.png"), Path()}) {
    EXPECT_EQ(load(path).status, 403) << path_text(path);
    EXPECT_EQ(load(path, "/KEY/file/").status, 403) << path_text(path);
    EXPECT_EQ(failure_of(gate_.file_url(path_text(path))), "forbidden path: " + path_text(path));
  }
  for (const auto& path : {root_ / "icons", root_ / "no/b.png", root_ / "..%2Fsecret.png"}) {
    EXPECT_EQ(load(path).status, 404) << path_text(path);
    const auto read = gate_.file_url(path_text(path));
    EXPECT_TRUE(!read && !read.error().starts_with("forbidden")) << path_text(path);
  }
}

TEST_F(PageGateTest, KeepsTheTwoScopesApartButForPickedFiles) {
  const auto resource = folder_.write("program/a.png", "x");
  EXPECT_EQ(load(resource).status, 200);
  EXPECT_FALSE(gate_.file_url(path_text(resource)));

  const auto picked = folder_.write("elsewhere/picked.exe", "x");
  gate_.allow_picked(picked);
  EXPECT_EQ(load(picked).status, 200);
  EXPECT_TRUE(gate_.file_url(path_text(picked)));
  EXPECT_EQ(load(folder_.write("elsewhere/other.exe", "x")).status, 403);
}

TEST_F(PageGateTest, NeverServesALocalFileAsAPage) {
  EXPECT_EQ(load(folder_.write("data/a.html", "x")).content_type, "application/octet-stream");
  EXPECT_EQ(load(folder_.write("data/a.js", "x")).content_type, "application/octet-stream");
  const auto drawing = load(folder_.write("data/a.SVG", "x"));
  EXPECT_EQ(drawing.content_type, "image/svg+xml");
  EXPECT_THAT(drawing.headers, Contains(Pair("Content-Security-Policy", "sandbox")));
}

TEST_F(PageGateTest, GrantsListedCommandsToListedWindows) {
  std::size_t granted = 0;
  for (const auto& [plugin, commands] : context_.permissions.grants) granted += commands.size();
  EXPECT_EQ(granted, 110U);
  EXPECT_TRUE(require_grant(context_, "plugin:app|framework_version"));
  for (const auto* command : {"plugin:fs|remove", "plugin:fs|open", "plugin:fs|read_file|",
                              "plugin:fs", "plugin:", "fs|read_file"}) {
    EXPECT_FALSE(require_grant(context_, command)) << command;
  }
  context_.config.window.label = "other";
  EXPECT_FALSE(require_grant(context_, "plugin:fs|read_file"));
}

TEST_F(PageGateTest, OpensWebAndContactAddressesOnly) {
  const auto& scope = context_.permissions.opener_url_scope;
  EXPECT_EQ(admit_url(scope, "https://example.com/a \"b"), "https://example.com/a%20%22b");
  EXPECT_TRUE(admit_url(scope, "TEL:123"));
  for (const auto* url : {"file:///etc", "C:\\a.exe", "http:a.exe", "httpx://a", " https://a"}) {
    EXPECT_FALSE(admit_url(scope, url)) << url;
  }
}

}  // namespace
}  // namespace orlint::test
