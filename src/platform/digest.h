#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"

namespace orlint::platform {

/// An incremental SHA-256. Throws if the system cannot provide one, as when memory has run out.
class Sha256 {
 public:
  Sha256();

  void update(std::string_view bytes);
  /// The digest as 64 lower-case hexadecimal digits. Call it once.
  std::string finish();

 private:
  std::unique_ptr<void, void (*)(void*)> state_;
};

/// Fills `bytes` from the system's secure random source.
Result<void> fill_random(std::span<unsigned char> bytes);

}  // namespace orlint::platform
