#include "base/text.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ranges>
#include <vector>

namespace orlint {
namespace {

using CodePoint = std::int32_t;

constexpr CodePoint kInvalid = -1;
constexpr CodePoint kReplacement = 0xFFFD;

/// Takes the first character off a text that is not empty; an invalid byte counts as one.
CodePoint take_character(std::string_view& text) {
  CodePoint character = kInvalid;
  const auto length = utf8proc_iterate(reinterpret_cast<const std::uint8_t*>(text.data()),
                                       std::ssize(text), &character);
  text.remove_prefix(length > 0 ? static_cast<std::size_t>(length) : 1);
  return length > 0 ? character : kInvalid;
}

void append(std::string& text, CodePoint character) {
  std::array<std::uint8_t, 4> bytes{};
  const auto length =
      utf8proc_encode_char(character == kInvalid ? kReplacement : character, bytes.data());
  text.append(bytes.begin(), bytes.begin() + length);
}

bool is_ascii(std::string_view text) {
  return std::ranges::all_of(text, [](unsigned char byte) { return byte < 0x80; });
}

char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool has_category(CodePoint character, std::initializer_list<utf8proc_category_t> categories) {
  return std::ranges::find(categories, utf8proc_category(character)) != categories.end();
}

bool is_white_space(CodePoint character) {
  return (character >= '\t' && character <= '\r') || character == 0x85 ||
         has_category(character,
                      {UTF8PROC_CATEGORY_ZS, UTF8PROC_CATEGORY_ZL, UTF8PROC_CATEGORY_ZP});
}

bool is_case_ignorable(CodePoint character) {
  return character == '\'' || character == '.' || character == ':' || character == 0x2019 ||
         has_category(character, {UTF8PROC_CATEGORY_MN, UTF8PROC_CATEGORY_ME, UTF8PROC_CATEGORY_CF,
                                  UTF8PROC_CATEGORY_LM, UTF8PROC_CATEGORY_SK});
}

bool leads_to_cased_letter(std::ranges::range auto characters) {
  const auto next = std::ranges::find_if_not(characters, is_case_ignorable);
  return next != characters.end() &&
         has_category(*next, {UTF8PROC_CATEGORY_LU, UTF8PROC_CATEGORY_LL, UTF8PROC_CATEGORY_LT});
}

bool ends_word(std::span<const CodePoint> characters, std::size_t index) {
  return leads_to_cased_letter(std::views::reverse(characters.first(index))) &&
         !leads_to_cased_letter(characters.subspan(index + 1));
}

}  // namespace

std::string trim(std::string_view text) {
  const char* begin = nullptr;
  const char* end = nullptr;
  while (!text.empty()) {
    const char* start = text.data();
    if (is_white_space(take_character(text))) continue;
    if (!begin) begin = start;
    end = text.data();
  }
  return {begin, end};
}

std::optional<std::string> non_blank(const std::optional<std::string>& text) {
  auto trimmed = trim(text.value_or(""));
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

std::string to_lower(std::string_view text) {
  std::string lower;
  if (is_ascii(text)) {
    lower.resize(text.size());
    std::ranges::transform(text, lower.begin(), ascii_lower);
    return lower;
  }
  std::vector<CodePoint> characters;
  while (!text.empty()) characters.push_back(take_character(text));
  // utf8proc maps one character to one; the full mapping differs from that for these two.
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (characters[i] == U'İ') {
      lower += "i\u0307";
    } else if (characters[i] == U'Σ' && ends_word(characters, i)) {
      lower += "ς";
    } else {
      append(lower, utf8proc_tolower(characters[i]));
    }
  }
  return lower;
}

std::string trim_and_lower(std::string_view text) {
  return to_lower(trim(text));
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, ascii_lower, ascii_lower);
}

bool is_valid_utf8(std::string_view bytes) {
  if (is_ascii(bytes)) return true;
  while (!bytes.empty()) {
    if (take_character(bytes) == kInvalid) return false;
  }
  return true;
}

std::string to_valid_utf8(std::string_view bytes) {
  if (is_valid_utf8(bytes)) return std::string(bytes);
  std::string text;
  while (!bytes.empty()) append(text, take_character(bytes));
  return text;
}

std::string to_hex(std::span<const unsigned char> bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string hex;
  for (const unsigned char byte : bytes) {
    hex += kDigits[byte / 16];
    hex += kDigits[byte % 16];
  }
  return hex;
}

}  // namespace orlint
