#include "base/time_stamp.h"

#include <cstdint>

namespace orlint {
namespace {

std::string padded(std::int64_t number, std::size_t width) {
  const auto digits = std::to_string(number);
  return std::string(width - std::min(width, digits.size()), '0') + digits;
}

std::string date_text(std::chrono::year_month_day date) {
  return padded(int{date.year()}, 4) + '-' + padded(unsigned{date.month()}, 2) + '-' +
         padded(unsigned{date.day()}, 2);
}

std::string fraction_text(std::chrono::nanoseconds fraction) {
  auto digits = padded(fraction.count() / 100 * 100, 9);
  while (digits.ends_with("000")) digits.resize(digits.size() - 3);
  return digits.empty() ? digits : '.' + digits;
}

}  // namespace

std::string to_rfc3339(std::chrono::system_clock::time_point moment) {
  const auto day = std::chrono::floor<std::chrono::days>(moment);
  const std::chrono::hh_mm_ss time(moment - day);
  return date_text(day) + 'T' + padded(time.hours().count(), 2) + ':' +
         padded(time.minutes().count(), 2) + ':' + padded(time.seconds().count(), 2) +
         fraction_text(time.subseconds()) + "+00:00";
}

std::string now_rfc3339() {
  return to_rfc3339(std::chrono::system_clock::now());
}

std::string today() {
  return date_text(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
}

}  // namespace orlint
