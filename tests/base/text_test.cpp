#include "base/text.h"

#include <gtest/gtest.h>

#include "base/time_stamp.h"
#include "base/url.h"

namespace orlint {
namespace {

using namespace std::chrono;

TEST(Text, TrimsAndLowersByUnicode) {
  const std::pair<const char*, const char*> cases[] = {
      {"\u00A0\u3000\t Ada@Example.COM\u2028\u0085", "ada@example.com"},
      {"\u200Bx", "\u200Bx"},
      {" \n ", ""},
      {"ŻÓŁĆ \u212A", "żółć k"},
      {"İ", "i\u0307"},
      {"ΟΔΟΣ ΣΑΣ Σ", "οδος σας σ"},
      {"A\xFF\xC3", "a\uFFFD\uFFFD"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(trim_and_lower(text), expected);
}

TEST(TimeStamp, HasTheShortestFractionThatHoldsIt) {
  const system_clock::time_point second = sys_days(2026y / 7 / 2) + 9h + 5min + 2s;
  EXPECT_EQ(to_rfc3339(second), "2026-07-02T09:05:02+00:00");
  EXPECT_EQ(to_rfc3339(second + 250ms), "2026-07-02T09:05:02.250+00:00");
  EXPECT_EQ(to_rfc3339(second + 10us), "2026-07-02T09:05:02.000010+00:00");
  EXPECT_EQ(to_rfc3339(second + 123'456'789ns), "2026-07-02T09:05:02.123456700+00:00");
}

TEST(Url, OnlyThisMachineIsLoopback) {
  for (const auto* url :
       {"http://127.0.0.1:80/a b", "http://127.9.9.9", "http://LocalHost/", "http://[::1]:8080/"}) {
    EXPECT_TRUE(parse_url(url).value().is_loopback) << url;
  }
  for (const auto* url :
       {"http://127.0.0.1.example.com/", "http://localhost@example.com/", "http://128.0.0.1/",
        "http://127.0.0.1\\@example.com/", "http://example.com#@localhost", "http://[::2]/"}) {
    EXPECT_FALSE(parse_url(url).value_or(Url{}).is_loopback) << url;
  }
}

}  // namespace
}  // namespace orlint
