#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orlint {

/// An absolute URL, taken apart.
struct Url {
  std::string text;       ///< The whole URL, with every character that needs it percent-encoded.
  std::string scheme;     ///< In lower case.
  std::string authority;  ///< User, host and port as written; empty when there is none.
  std::string path;       ///< Percent-decoded.
  bool is_loopback;       ///< The host is this machine.
};

/// Reads an absolute URL. Blanks and the like, which browsers accept, are percent-encoded.
std::optional<Url> parse_url(std::string_view text);

/// The URL that `reference`, absolute or relative, means when it is met at `base`.
std::optional<Url> resolve_url(const Url& base, std::string_view reference);

}  // namespace orlint
