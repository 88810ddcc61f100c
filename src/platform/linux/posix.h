#pragma once

#include <cerrno>
#include <system_error>

#include "base/result.h"

// What all callers of the C library share.
namespace orlint::platform {

inline std::unexpected<std::string> system_error(int number = errno) {
  return fail(std::system_category().message(number));
}

/// Success unless a call answered -1; then the text of its `errno`.
inline Result<void> check(long answer) {
  if (answer == -1) return system_error();
  return {};
}

/// Repeats a call for as long as a signal interrupts it.
auto uninterrupted(auto call) {
  auto answer = call();
  while (answer == -1 && errno == EINTR) answer = call();
  return answer;
}

}  // namespace orlint::platform
