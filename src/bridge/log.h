#pragma once

#include <cstdio>
#include <string>

namespace orlint {

/// Writes one line to standard error. It must never hold a token, or anything a client has sent.
inline void bridge_log(const std::string& text) {
  std::fprintf(stderr, "[orlint-bridge] %s\n", text.c_str());
  std::fflush(stderr);
}

}  // namespace orlint
