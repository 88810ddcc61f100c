#include "catalog/download.h"

#include "support/fixture.h"
#include "support/http_server.h"

namespace orlint::test {
namespace {

using namespace std::literals;
using testing::StartsWith;

/// 100,000 times "a", which is more than the decoder gives out at once.
const std::string kGzipped =
    "\x1F\x8B\x08\x00\x00\x00\x00\x00\x02\x03\xED\xC1\x31\x01\x00\x00\x00\xC2\xA0\xAC"s
    "\xEB\x5F\xC2\x1A\x1E\x40\x01"s +
    std::string(96, 0) + "\xAF\x06\x87\xFA\xE2\x1B\xA0\x86\x01\x00"s;

class Downloads : public testing::Test {
 protected:
  /// The body, or the failure.
  static std::string fetch(const Download& request) {
    std::string body;
    const auto outcome = download(request, [&](std::string_view piece) -> Result<void> {
      body += piece;
      return {};
    });
    return outcome ? body : outcome.error();
  }

  static std::string fetch(const std::string& url) { return fetch({url, 60s}); }

  std::string redirect(const std::string& from, const std::string& to) {
    return server_.answer(from, http_response("302 Found", "moved", "Location: " + to + "\r\n"));
  }

  std::string gzipped(const std::string& target, const std::string& bytes) {
    return server_.answer(target, http_response("200 OK", bytes, "Content-Encoding: gzip\r\n"));
  }

  HttpServer server_;
};

TEST_F(Downloads, FollowRedirectsAndDecodeWhatArrives) {
  server_.answer(
      "/b/my%20tool?x=%2F",
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nbo\r\n2\r\ndy\r\n0\r\n\r\n");
  EXPECT_EQ(fetch(redirect("/start", redirect("/a/next", "../b/my tool?x=%2F"))), "body");
  EXPECT_EQ(fetch(gzipped("/twice", kGzipped + kGzipped)), std::string(200'000, 'a'));
}

TEST_F(Downloads, FailUnlessTheWholeFileArrives) {
  const std::pair<std::string, std::string> cases[] = {
      {server_.answer("/404", http_response("404 Not Found", "gone")),
       "Download failed: status code 404"},
      {server_.answer("/206", http_response("206 Partial Content", "par")),
       "Download failed: status code 206"},
      {server_.answer("/silent", ""), "Download failed: "},
      {redirect("/loop", "/loop"), "Download failed: too many redirects"},
      {redirect("/file", "file:///etc/passwd"), "Download failed: not an http or https address"},
      {server_.answer("/short", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\ncut"),
       "Download write failed: "},
      {server_.answer("/head", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n"),
       "Download write failed: "},
      {gzipped("/short-gzip", kGzipped.substr(0, 60)), "Download write failed: incomplete gzip"},
      {gzipped("/no-gzip", "plain"), "Download write failed: corrupt gzip"},
  };
  for (const auto& [url, message] : cases) EXPECT_THAT(fetch(url), StartsWith(message)) << url;
}

TEST_F(Downloads, HaveTheFileMadeOnlyForTheAnswerThatCarriesIt) {
  int made = 0;
  const auto make = [&]() -> Result<void> {
    ++made;
    return {};
  };
  EXPECT_EQ(fetch({redirect("/moved", server_.serve("/file", "body")), 60s, false, make}), "body");
  fetch({server_.answer("/404", http_response("404 Not Found", "gone")), 60s, false, make});
  EXPECT_EQ(made, 1);
  const auto refuse = [] { return Result<void>(fail("no room")); };
  EXPECT_EQ(fetch({server_.serve("/file", "body"), 60s, false, refuse}), "no room");
}

TEST_F(Downloads, PassOnWhatTheirSinkThrowsWithoutLeaking) {
  const auto sink = [](std::string_view) -> Result<void> { throw std::bad_alloc(); };
  EXPECT_THROW(ignore_failure(download({server_.serve("/", "body"), 60s}, sink)), std::bad_alloc);
}

TEST_F(Downloads, GiveUpOnAServerThatStalls) {
  for (const auto* start : {"", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\ncut"}) {
    const auto url = server_.answer("/stall", start, HttpServer::Then::stall);
    EXPECT_THAT(fetch({url, 300ms}), testing::HasSubstr(" failed: "));
  }
}

TEST_F(Downloads, UncheckedProgramsNeverLeaveThisMachineOverPlainHttp) {
  const auto outside = "http://tools.invalid/tool.exe";
  for (const auto& url : {std::string(outside), redirect("/away", outside)}) {
    EXPECT_EQ(fetch({url, 60s, true}), "A checksum is required for a download over plain HTTP");
  }
  EXPECT_EQ(fetch({server_.serve("/here", "body"), 60s, true}), "body");
}

}  // namespace
}  // namespace orlint::test
