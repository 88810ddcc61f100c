#include <boost/json/parse.hpp>

#include "base/json_writer.h"
#include "base/time_stamp.h"
#include "support/fixture.h"
#include "support/http_server.h"

namespace orlint::test {
namespace {

using boost::json::array;
using testing::ElementsAre;
using testing::StartsWith;

constexpr auto kSha256OfAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

class Releases : public LauncherTest {
 protected:
  Releases() { sign_in(); }

  ReleaseManifest manifest(const std::string& version = "1.0") {
    return must(load_release_manifest(paths_, "ferrymoth", version)).value();
  }

  HttpServer server_;
  const Path release_ = release_dir(paths_, "ferrymoth", "1.0");
  const Arguments abc_{
      {"productId", "ferrymoth"},
      {"version", "v1.0"},
      {"filename", " Tool.exe "},
      {"downloadUrl", ' ' + server_.serve("/abc", "abc")},
      {"sha256", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
      {"changelogNotes", array{"One", ""}},
      {"setLatest", true}};
};

TEST_F(Releases, AnUploadIsDescribedAndEntersTheChangelogOnce) {
  const auto answer = invoke("upload_release",
                             with(upload_of(" vv1.0 ", "Tool.EXE", "abc"), {{"setLatest", false}}));
  const auto uploaded_at = manifest().uploaded_at;
  const ReleaseManifest expected{"ferrymoth",  "1.0",       "Tool.EXE",     3,
                                 kSha256OfAbc, uploaded_at, {"Release 1.0"}};
  EXPECT_EQ(answer, to_json(UploadReleaseResult{expected, must(load_catalog(paths_))}));
  EXPECT_EQ(stored_product().latest_version, std::nullopt);
  const auto changelog = stored_product().changelog;
  EXPECT_EQ(changelog.front().notes, Texts{"Release 1.0"});
  EXPECT_THAT(changelog.front().date, testing::AnyOf(uploaded_at.substr(0, 10), today()));

  const auto cached = platform::path_text(release_ / "Tool.EXE");
  call("upload_release", with(upload_of("1.0", "x.exe", ""),
                              {{"sourcePath", cached}, {"changelogNotes", array{"Again"}}}));
  EXPECT_EQ(contents(release_ / "Tool.EXE"), "abc");
  EXPECT_EQ(stored_product().changelog, changelog);
  EXPECT_EQ(stored_product().latest_version, "1.0");
}

TEST_F(Releases, BadNamesAreRefusedWithNothingWritten) {
  using Case = std::pair<Arguments, const char*>;
  const auto build = upload_of("1.0", "Tool.exe", "abc");
  const Case uploads[] = {
      {{{"productId", "other"}}, "Product not found — add it under New program first"},
      {{{"version", " v "}}, "Version is required"},
      {{{"version", "../../up"}}, "Invalid version"},
      {{{"sourcePath", ""}}, "Source file not found"},
      {{{"sourcePath", platform::path_text(folder_.path() / "builds/..")}}, "Invalid filename"},
      {upload_of("1.0", "tool.msi", ""), "Only .exe builds are supported in v1"},
  };
  for (const auto& [change, message] : uploads) {
    EXPECT_EQ(refusal("upload_release", with(build, change)), message);
  }
  const Case downloads[] = {
      {{{"version", "..\\up"}}, "Invalid version"},
      {{{"filename", "../../Tool.exe"}}, "Invalid release filename"},
      {{{"filename", "tool.zip"}}, "Invalid release filename"},
      {{{"downloadUrl", "HTTPS://127.0.0.1/"}}, "Invalid download URL"},
      {{{"productId", "other"}}, "Product not found in local catalog"},
  };
  for (const auto& [change, message] : downloads) {
    EXPECT_EQ(refusal("cache_release_from_url", with(abc_, change)), message);
  }
  EXPECT_THAT(names_in(paths_.releases), ElementsAre());
}

TEST_F(Releases, ACachedBuildIsFetchedAgainOnlyWhenItIsNotTheOneAskedFor) {
  const auto skipping = with(abc_, {{"skipIfCached", true}});
  call("cache_release_from_url", skipping);
  EXPECT_EQ(manifest().sha256, kSha256OfAbc);
  EXPECT_EQ(manifest().changelog_notes, (Texts{"One", ""}));
  call("cache_release_from_url", skipping);
  call("cache_release_from_url", with(skipping, {{"sha256", " "}}));
  EXPECT_EQ(server_.request_count(), 1);

  must(platform::remove_file(release_ / "Tool.exe"));
  call("cache_release_from_url", with(skipping, {{"sha256", ""}}));
  upload("1.0", "Tool.exe", "another build");
  call("cache_release_from_url", skipping);
  call("cache_release_from_url", abc_);
  EXPECT_EQ(server_.request_count(), 4);
  EXPECT_EQ(contents(release_ / "Tool.exe"), "abc");
  EXPECT_THAT(names_in(release_), ElementsAre("Tool.exe", "manifest.json"));
}

TEST_F(Releases, AFailedDownloadLeavesTheCachedBuildAlone) {
  upload("1.0", "Tool.exe", "good");
  const auto before = to_json(manifest());
  const auto cut = server_.answer("/cut", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc");
  const std::pair<Arguments, const char*> cases[] = {
      {{{"downloadUrl", server_.serve("/lie", "abd")}},
       "Downloaded build failed checksum verification"},
      {{{"downloadUrl", cut}, {"sha256", ""}}, "Download write failed: "},
      {{{"downloadUrl", cut + "/404"}}, "Download failed: "},
      {{{"downloadUrl", "http://tools.invalid/"}, {"sha256", ""}}, "A checksum is required"},
  };
  for (const auto& [change, message] : cases) {
    EXPECT_THAT(refusal("cache_release_from_url", with(abc_, change)), StartsWith(message));
    EXPECT_EQ(contents(release_ / "Tool.exe"), "good");
    EXPECT_EQ(to_json(manifest()), before);
    EXPECT_THAT(names_in(release_), ElementsAre("Tool.exe", "manifest.json"));
  }

  folder_.write(release_ / "Other.exe/a folder is in the way", "");
  EXPECT_THAT(refusal("cache_release_from_url", with(abc_, {{"filename", "Other.exe"}})),
              StartsWith("Cache write failed: "));
  EXPECT_EQ(to_json(manifest()), before);
}

TEST_F(Releases, AReplacementKilledAtAnyStepReadsAsTheOldBuildOrTheNew) {
  upload("1.0", "Tool.exe", "old");
  const auto old_manifest = contents(release_manifest_path(release_));
  std::vector<FileTree> moments;
  {
    const FileChangeWatch watch([&](platform::FileChange, const Path&) {
      auto moment = tree_of(release_);
      if (moments.empty() || moments.back() != moment) moments.push_back(std::move(moment));
    });
    call("cache_release_from_url", abc_);
  }
  const auto new_manifest = contents(release_manifest_path(release_));
  moments.push_back(tree_of(release_));
  ASSERT_GE(moments.size(), 5U) << "every rename and removal of the replacement is a moment";

  for (std::size_t moment = 0; moment < moments.size(); ++moment) {
    for (const auto* look : {"list_releases", "install_product"}) {
      lay_out(release_, moments[moment]);
      const auto answer = invoke(look, ferrymoth_);
      ASSERT_TRUE(answer) << look << " after step " << moment << ": " << answer.error();
      const auto value = boost::json::parse(*answer);
      const auto build =
          contents(value.is_array() ? release_ / "Tool.exe"
                                    : platform::local_path(value.at("path").as_string()));
      const auto& manifest = build == "old" ? old_manifest : new_manifest;
      EXPECT_THAT(build, testing::AnyOf("old", "abc")) << look << " after step " << moment;
      EXPECT_EQ(platform::read_file(release_manifest_path(release_)).value_or("(none)"), manifest)
          << look << " after step " << moment;
      if (value.is_array()) {
        EXPECT_EQ(value, array{boost::json::parse(manifest)}) << "after step " << moment;
      }
    }
  }
}

TEST_F(Releases, PruningKeepsTheLatestTheInstalledAndTwoMore) {
  upload("1.0", "Tool.exe", "build");
  call("install_product", ferrymoth_);
  for (const auto* version : {"1.8", "1.9", "1.10", "1.1"}) upload(version, "Tool.exe", "build");
  folder_.write(paths_.releases / "ferrymoth/stray file", "");

  Texts listed;
  const auto releases = call("list_releases", ferrymoth_);
  for (const auto& release : releases.as_array())
    listed.emplace_back(release.at("version").as_string());
  EXPECT_THAT(listed, ElementsAre("1.9", "1.10", "1.1", "1.0"));

  call("set_latest_version", with(ferrymoth_, {{"version", "1.10"}}));
  EXPECT_EQ(stored_product().latest_version, "1.10");
  for (const auto* version : {"1.8", "v1.9", "1.9 ", "../ferrymoth/1.9"}) {
    EXPECT_EQ(refusal("set_latest_version", with(ferrymoth_, {{"version", version}})),
              "Release not found");
  }
}

TEST_F(Releases, PathsInStoredFilesLeadNowhere) {
  const auto outside = folder_.write(paths_.root / "outside/Tool.exe", "precious");
  const auto forge = [&](const Path& folder, const ReleaseManifest& forged) {
    folder_.write(release_manifest_path(folder), to_json(forged));
  };
  forge(paths_.releases / "ferrymoth/forged", {.version = "../../outside"});
  for (const auto* version : {"1.2", "1.1", "1.0"}) upload(version, "Tool.exe", "build");
  EXPECT_EQ(contents(outside), "precious");

  forge(release_, {.version = "1.0", .filename = "../../../outside/Tool.exe"});
  EXPECT_EQ(refusal("install_product", ferrymoth_), "Release binary missing");

  forge(outside.parent_path(), {.version = "1.0", .filename = "Tool.exe"});
  auto catalog = must(load_catalog(paths_));
  catalog.products.front().latest_version = "../../outside";
  must(save_catalog(paths_.catalog, catalog));
  EXPECT_EQ(refusal("install_product", ferrymoth_), "Release manifest missing");
}

}  // namespace
}  // namespace orlint::test
