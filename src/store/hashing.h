#pragma once

#include "platform/files.h"

namespace orlint {

/// The SHA-256 of a file, as 64 lower-case hexadecimal digits.
Result<std::string> sha256_file(const Path& path);

}  // namespace orlint
