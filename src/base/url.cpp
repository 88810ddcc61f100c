#include "base/url.h"

#include <boost/url.hpp>

#include "base/text.h"

namespace orlint {
namespace {

namespace urls = boost::urls;

std::string encode_illegal_characters(std::string_view text) {
  constexpr auto kLegal = urls::unreserved_chars + urls::sub_delim_chars + ":/?#[]@";
  std::string encoded;
  for (const char c : text) {
    // A "%" stays, since it begins what is encoded already.
    encoded += c == '%' ? "%" : urls::encode({&c, 1}, kLegal);
  }
  return encoded;
}

bool is_loopback(urls::url_view url) {
  switch (url.host_type()) {
    case urls::host_type::ipv4:
      return url.host_ipv4_address().is_loopback();
    case urls::host_type::ipv6:
      return url.host_ipv6_address().is_loopback();
    default:
      return equals_ignoring_ascii_case(url.encoded_host(), "localhost");
  }
}

std::optional<Url> take_apart(urls::url_view url) {
  // Boost 1.81 reads "//127.0.0.1.example.com" as a loopback host followed by a path.
  if (url.has_authority() && !url.encoded_path().empty() && !url.is_path_absolute()) {
    return std::nullopt;
  }
  return Url{.text = url.buffer(),
             .scheme = to_lower(url.scheme()),
             .authority = std::string(url.encoded_authority()),
             .path = url.path(),
             .is_loopback = is_loopback(url)};
}

}  // namespace

std::optional<Url> parse_url(std::string_view text) {
  const auto encoded = encode_illegal_characters(text);
  const auto url = urls::parse_uri(encoded);
  if (!url) return std::nullopt;
  return take_apart(*url);
}

std::optional<Url> resolve_url(const Url& base, std::string_view reference) {
  if (auto absolute = parse_url(reference)) return absolute;
  const auto encoded = encode_illegal_characters(reference);
  const auto relative = urls::parse_relative_ref(encoded);
  urls::url resolved;
  if (!relative || !urls::resolve(urls::url_view(base.text), *relative, resolved)) {
    return std::nullopt;
  }
  return take_apart(resolved);
}

}  // namespace orlint
