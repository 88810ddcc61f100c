#include "platform/http.h"

#include <algorithm>
#include <ranges>

#include "support/fixture.h"
#include "support/http_server.h"

namespace orlint::test {
namespace {

using namespace std::literals;
using testing::Contains;
using testing::Each;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;

/// The names of a request's header lines, in lower case.
std::vector<std::string> header_names(const std::string& head) {
  std::vector<std::string> names;
  for (auto line : head | std::views::split("\r\n"sv) | std::views::drop(1)) {
    std::string name(std::string_view(line).substr(0, std::string_view(line).find(':')));
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
    names.push_back(std::move(name));
  }
  return names;
}

TEST(HttpClient, SendsNoHeaderThatTellsWhatTheProgramIs) {
  HttpServer server;
  const auto url = *parse_url(server.serve("/icon.png", "png"));
  std::string body;
  must(platform::http_get(url, std::chrono::steady_clock::now() + 60s, [&](const auto& head) {
    EXPECT_EQ(head.status, 200);
    return [&](std::string_view piece) -> Result<void> {
      body += piece;
      return {};
    };
  }));
  EXPECT_EQ(body, "png");

  const auto heads = server.request_heads();
  ASSERT_THAT(heads, SizeIs(1));
  EXPECT_THAT(heads[0], StartsWith("GET /icon.png HTTP/1.1\r\n"));
  const auto names = header_names(heads[0]);
  EXPECT_THAT(names, Contains("host"));
  EXPECT_THAT(names, Contains("accept-encoding"));
  EXPECT_THAT(names, Each(Not("user-agent"))) << heads[0];
}

}  // namespace
}  // namespace orlint::test
