#pragma once

#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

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

/// Owns a file descriptor, which it closes; -1 for none.
class Descriptor {
 public:
  /// Takes what a call answered, a system call's `long` included.
  explicit Descriptor(long number) : number_(static_cast<int>(number)) {}
  Descriptor(Descriptor&& other) noexcept : number_(std::exchange(other.number_, -1)) {}
  Descriptor& operator=(Descriptor&&) = delete;
  ~Descriptor() {
    if (number_ != -1) close(number_);
  }

  int get() const { return number_; }
  explicit operator bool() const { return number_ != -1; }
  /// For an owner that takes it over.
  int release() { return std::exchange(number_, -1); }

 private:
  int number_;
};

}  // namespace orlint::platform
