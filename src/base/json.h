#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orlint {

struct JsonToken {
  enum class Kind { null, boolean, number, string, object, array, end };

  Kind kind;
  std::string text;  ///< A string or key decoded; a number or boolean as it was written.
};

/// A JSON text as the flat list of its tokens, up to its first fault. Unlike a tree it keeps
/// repeated keys and the spelling of numbers, and a typed read finds the faults in text order.
struct JsonTokens {
  std::vector<JsonToken> list;
  std::optional<std::string> fault;  ///< Why the text is malformed after the last token.
};

JsonTokens tokenize_json(std::string_view text);

/// " at line L column C": where in `text` that token ends, or past the tokens, where its fault is.
std::string json_position(std::string_view text, std::size_t token_index);

/// A well-formed JSON value whose type is not known yet, such as the arguments of a call.
class Json {
 public:
  /// `null`.
  Json();
  Json(std::shared_ptr<const JsonTokens> tokens, std::size_t first);

  /// The value of `key`; nothing when it is missing or this is no object. The last mention counts.
  std::optional<Json> member(std::string_view key) const;

  const std::shared_ptr<const JsonTokens>& tokens() const { return tokens_; }
  std::size_t first() const { return first_; }

 private:
  std::shared_ptr<const JsonTokens> tokens_;
  std::size_t first_ = 0;
};

/// The index that follows the value beginning at `first`; nothing when the tokens end within it.
std::optional<std::size_t> skip_json_value(const JsonTokens& tokens, std::size_t first);

/// `text` as a JSON string, escaped no further than JSON requires.
std::string quote_json(std::string_view text);

}  // namespace orlint
