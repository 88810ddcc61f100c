#pragma once

#include <span>

#include "store/records.h"

namespace orlint::test {

/// A door through which outside bytes come in.
struct FuzzTarget {
  std::string name;
  /// Feeds it any bytes. Throws when a promise is broken.
  void (*feed)(std::string_view bytes);
  /// Where fuzzing starts from, and the inputs that once found a fault. The tests replay them all.
  Texts cases;
};

std::span<const FuzzTarget> fuzz_targets();

}  // namespace orlint::test
