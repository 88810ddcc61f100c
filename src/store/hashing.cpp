#include "store/hashing.h"

#include "platform/digest.h"

namespace orlint {

Result<std::string> sha256_file(const Path& path) {
  platform::Sha256 digest;
  TRY(platform::stream_file(path, [&](std::string_view piece) -> Result<void> {
    digest.update(piece);
    return {};
  }));
  return digest.finish();
}

}  // namespace orlint
