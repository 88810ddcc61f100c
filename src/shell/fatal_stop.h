#pragma once

#include <cstdio>
#include <cstdlib>

#include "base/result.h"

namespace orlint {

/// Writes `message` as a line to standard error and ends the process with exit code 101.
[[noreturn]] inline void fatal_stop(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::_Exit(101);
}

/// The value of `result`, or a fatal stop with `message`, ": " and the error.
template <class T>
T or_stop(const std::string& message, Result<T> result) {
  if (!result) fatal_stop(message + ": " + result.error());
  return *std::move(result);
}

}  // namespace orlint
