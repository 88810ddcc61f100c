#include <gtest/gtest.h>

#include "store/path_component.h"
#include "store/versions.h"

namespace orlint {
namespace {

TEST(Versions, CompareByTheirReadableParts) {
  using Pair = std::pair<const char*, const char*>;
  for (const auto& [a, b] :
       {Pair{"1.0", "1.0.0"}, Pair{"vv1.2", "+1.02"}, Pair{"1.x.3", "1.3"}, Pair{"1.2-beta", "1"},
        Pair{"", "v"}, Pair{"1. 2", "1.-2"}, Pair{"18446744073709551616.5", "5"}}) {
    EXPECT_TRUE(compare_versions(a, b) == 0) << a << " = " << b;
  }
  for (const auto& [a, b] : {Pair{"1.10", "1.9"}, Pair{"V1.2", "1.9"}, Pair{"1.0.1", "1"}}) {
    EXPECT_TRUE(compare_versions(a, b) > 0 && compare_versions(b, a) < 0) << a << " > " << b;
  }
}

TEST(PathComponent, IsOneOrdinaryNameOnEverySystem) {
  for (const auto* name :
       {"1.2.0-rc+1", "Żółć Tool (x64).exe", ".hidden", "console.exe", "com10"}) {
    EXPECT_TRUE(is_plain_component(name)) << name;
  }
  for (const auto* name : {"", ".", "..", "a/b", "a\\b", "C:x", "a:stream", "a*", "a?", "a\"", "a<",
                           "a|", "a\n", "a.", "a ", "NUL", "con .tar.exe", "Lpt1.exe", "COM²"}) {
    EXPECT_FALSE(is_plain_component(name)) << name;
  }
  EXPECT_FALSE(is_plain_component({"a\0b", 3}));
}

}  // namespace
}  // namespace orlint
