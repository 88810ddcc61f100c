#include <gtest/gtest.h>

#include "fuzz/targets.h"

namespace orlint::test {
namespace {

TEST(FuzzCases, BreakNoPromise) {
  for (const auto& target : fuzz_targets()) {
    for (const auto& bytes : target.cases) EXPECT_NO_THROW(target.feed(bytes)) << bytes;
  }
}

}  // namespace
}  // namespace orlint::test
