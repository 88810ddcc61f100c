#include "platform/digest.h"

#include <array>
#include <stdexcept>

#include "base/text.h"
#include "platform/windows/win32.h"

#include <bcrypt.h>

namespace orlint::platform {
namespace {

void require(NTSTATUS status) {
  if (!BCRYPT_SUCCESS(status)) throw std::runtime_error("SHA-256 is not available");
}

/// Opening a provider is slow, so one serves the whole process.
BCRYPT_ALG_HANDLE provider() {
  static const BCRYPT_ALG_HANDLE shared = [] {
    BCRYPT_ALG_HANDLE opened = nullptr;
    require(BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA256_ALGORITHM, nullptr, 0));
    return opened;
  }();
  return shared;
}

BCRYPT_HASH_HANDLE create_hash() {
  BCRYPT_HASH_HANDLE hash = nullptr;
  require(BCryptCreateHash(provider(), &hash, nullptr, 0, nullptr, 0, 0));
  return hash;
}

}  // namespace

Sha256::Sha256() : state_(create_hash(), [](void* hash) { BCryptDestroyHash(hash); }) {}

void Sha256::update(std::string_view bytes) {
  auto* data = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
  require(BCryptHashData(state_.get(), data, static_cast<ULONG>(bytes.size()), 0));
}

std::string Sha256::finish() {
  std::array<unsigned char, 32> digest{};
  require(BCryptFinishHash(state_.get(), digest.data(), digest.size(), 0));
  return to_hex(digest);
}

Result<void> fill_random(std::span<unsigned char> bytes) {
  const auto status = BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                                      BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  if (BCRYPT_SUCCESS(status)) return {};
  return fail("The system's random source is not available");
}

}  // namespace orlint::platform
