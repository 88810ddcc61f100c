#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "base/text.h"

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

/// That many secure random bytes, as hexadecimal text.
inline Result<std::string> random_hex(std::size_t byte_count) {
  std::vector<unsigned char> bytes(byte_count);
  TRY(fill_random(bytes));
  return to_hex(bytes);
}

}  // namespace orlint::platform
