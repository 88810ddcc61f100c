#include "base/json.h"

#include <algorithm>
#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/serialize.hpp>
#include <limits>
#include <utility>

#include "base/text.h"

namespace orlint {
namespace {

using Kind = JsonToken::Kind;
using boost::json::error_code;

/// Receives the events of Boost's parser.
class Collector {
 public:
  static constexpr std::size_t max_object_size = std::numeric_limits<std::size_t>::max();
  static constexpr std::size_t max_array_size = max_object_size;
  static constexpr std::size_t max_key_size = max_object_size;
  static constexpr std::size_t max_string_size = max_object_size;

  bool on_document_begin(error_code&) { return true; }
  bool on_document_end(error_code&) { return true; }
  bool on_comment_part(std::string_view, error_code&) { return true; }
  bool on_comment(std::string_view, error_code&) { return true; }

  bool on_object_begin(error_code&) { return add(Kind::object); }
  bool on_object_end(std::size_t, error_code&) { return add(Kind::end); }
  bool on_array_begin(error_code&) { return add(Kind::array); }
  bool on_array_end(std::size_t, error_code&) { return add(Kind::end); }
  bool on_key_part(std::string_view part, std::size_t, error_code&) { return extend(part); }
  bool on_key(std::string_view rest, std::size_t, error_code&) { return add(Kind::string, rest); }
  bool on_string_part(std::string_view part, std::size_t, error_code&) { return extend(part); }
  bool on_string(std::string_view rest, std::size_t, error_code&) {
    return add(Kind::string, rest);
  }
  bool on_number_part(std::string_view part, error_code&) { return extend(part); }
  bool on_int64(std::int64_t, std::string_view rest, error_code&) {
    return add(Kind::number, rest);
  }
  bool on_uint64(std::uint64_t, std::string_view rest, error_code&) {
    return add(Kind::number, rest);
  }
  bool on_double(double, std::string_view rest, error_code&) { return add(Kind::number, rest); }
  bool on_bool(bool value, error_code&) { return add(Kind::boolean, value ? "true" : "false"); }
  bool on_null(error_code&) { return add(Kind::null); }

  std::vector<JsonToken> tokens;

 private:
  bool extend(std::string_view part) {
    pending_ += part;
    return true;
  }

  bool add(Kind kind, std::string_view rest = {}) {
    extend(rest);
    tokens.push_back({kind, std::exchange(pending_, {})});
    return true;
  }

  std::string pending_;
};

using Parser = boost::json::basic_parser<Collector>;

constexpr boost::json::parse_options kOptions{.max_depth = 128};
constexpr std::string_view kWhiteSpace = " \t\n\r";

bool is_trailing_comma(std::string_view before, std::string_view after) {
  const auto last = before.find_last_not_of(kWhiteSpace);
  return last != std::string_view::npos && before[last] == ',' &&
         (after.starts_with(']') || after.starts_with('}'));
}

std::optional<std::string> describe_fault(error_code error, std::string_view text,
                                          std::size_t offset) {
  if (!error && offset == text.size()) return std::nullopt;
  if (!error) return "trailing characters";
  if (error == boost::json::error::incomplete) return "unexpected end of input";
  if (is_trailing_comma(text.substr(0, offset), text.substr(offset))) return "trailing comma";
  return error.message();
}

/// The parser tells its events no offsets, so it is fed byte by byte until it gets that far.
std::size_t bytes_up_to_token(std::string_view text, std::size_t token_index) {
  Parser parser(kOptions);
  std::size_t fed = 0;
  while (fed < text.size() && parser.handler().tokens.size() <= token_index) {
    error_code error;
    if (parser.write_some(true, &text[fed++], 1, error) == 0 || error) break;
  }
  return fed;
}

}  // namespace

JsonTokens tokenize_json(std::string_view text) {
  Parser parser(kOptions);
  error_code error;
  const auto offset = parser.write_some(false, text.data(), text.size(), error);
  return {std::move(parser.handler().tokens), describe_fault(error, text, offset)};
}

std::string json_position(std::string_view text, std::size_t token_index) {
  const auto read = text.substr(0, bytes_up_to_token(text, token_index));
  const auto line_start = read.rfind('\n') + 1;
  return " at line " + std::to_string(std::ranges::count(read, '\n') + 1) + " column " +
         std::to_string(read.size() - line_start);
}

Json::Json() : Json(std::make_shared<JsonTokens>(tokenize_json("null")), 0) {}

Json::Json(std::shared_ptr<const JsonTokens> tokens, std::size_t first)
    : tokens_(std::move(tokens)), first_(first) {}

std::optional<Json> Json::member(std::string_view key) const {
  const auto& list = tokens_->list;
  if (list[first_].kind != Kind::object) return std::nullopt;
  std::optional<Json> found;
  for (auto at = first_ + 1; list[at].kind != Kind::end; at = *skip_json_value(*tokens_, at + 1)) {
    if (list[at].text == key) found.emplace(tokens_, at + 1);
  }
  return found;
}

std::optional<std::size_t> skip_json_value(const JsonTokens& tokens, std::size_t first) {
  std::size_t depth = 0;
  for (auto at = first; at < tokens.list.size(); ++at) {
    const auto kind = tokens.list[at].kind;
    if (kind == Kind::object || kind == Kind::array) ++depth;
    if (kind == Kind::end) --depth;
    if (depth == 0) return at + 1;
  }
  return std::nullopt;
}

std::string quote_json(std::string_view text) {
  return boost::json::serialize(boost::json::string_view(to_valid_utf8(text)));
}

}  // namespace orlint
