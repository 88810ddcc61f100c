// orlint-fuzz CORPUS [OPTION...], where the name of the folder CORPUS picks the target.
#include <algorithm>

#include "fuzz/targets.h"
#include "support/fixture.h"

namespace {
const orlint::test::FuzzTarget* target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* count, char*** arguments) {
  using namespace orlint;
  const Path corpus = *count > 1 ? (*arguments)[1] : "";
  const auto targets = test::fuzz_targets();
  const auto named = std::ranges::find(targets, corpus.filename(), &test::FuzzTarget::name);
  if (named == targets.end()) throw std::invalid_argument("the corpus names no target");
  target = &*named;
  for (int number = 0; const auto& bytes : target->cases) {
    test::must(platform::write_file(corpus / ("case-" + std::to_string(++number)), bytes));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const char* bytes, std::size_t size) {
  target->feed({bytes, size});
  return 0;
}
