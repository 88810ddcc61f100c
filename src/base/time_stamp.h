#pragma once

#include <chrono>
#include <string>

namespace orlint {

/// `moment` in UTC with the offset "+00:00", and a fraction of 0, 3, 6 or 9 digits: the fewest that
/// hold it, to 100 ns.
std::string to_rfc3339(std::chrono::system_clock::time_point moment);

std::string now_rfc3339();

/// The current UTC date, as in "2026-07-20".
std::string today();

}  // namespace orlint
