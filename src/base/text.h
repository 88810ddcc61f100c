#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orlint {

/// `text` without the Unicode White_Space characters at its two ends.
std::string trim(std::string_view text);

/// `text` trimmed; nothing when it is absent or blank.
std::optional<std::string> non_blank(const std::optional<std::string>& text);

/// The full Unicode lower-case mapping. Bytes that are not UTF-8 become U+FFFD.
std::string to_lower(std::string_view text);

/// `text` trimmed and in lower case: the form in which ids and e-mail addresses are compared.
std::string trim_and_lower(std::string_view text);

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

bool is_valid_utf8(std::string_view bytes);

/// `bytes` with U+FFFD for every byte that is not part of valid UTF-8.
std::string to_valid_utf8(std::string_view bytes);

/// Two lower-case hexadecimal digits for each byte.
std::string to_hex(std::span<const unsigned char> bytes);

}  // namespace orlint
