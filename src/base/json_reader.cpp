#include "base/json_reader.h"

#include <algorithm>

namespace orlint {
namespace {

bool is_integer(std::string_view number) {
  return number.find_first_of(".eE") == std::string_view::npos;
}

std::string describe(const JsonToken& token) {
  using enum JsonToken::Kind;
  switch (token.kind) {
    case boolean:
      return "boolean `" + token.text + '`';
    case number:
      return (is_integer(token.text) ? "integer `" : "floating point `") + token.text + '`';
    case string:
      return "string " + quote_json(token.text);
    case object:
      return "map";
    case array:
      return "sequence";
    default:
      return "null";
  }
}

std::unexpected<std::string> invalid_type(const JsonToken& found, std::string_view expected) {
  return fail("invalid type: " + describe(found) + ", expected " + std::string(expected));
}

std::unexpected<std::string> invalid_length(std::size_t length, const std::string& expected) {
  return fail("invalid length " + std::to_string(length) + ", expected " + expected);
}

}  // namespace

JsonReader::JsonReader(std::string_view text)
    : text_(text), tokens_(std::make_shared<JsonTokens>(tokenize_json(text))) {}

JsonReader::JsonReader(const Json& value) : tokens_(value.tokens()), next_(value.first()) {}

Result<void> JsonReader::read(std::string& value) {
  value = TRY(take(Kind::string, "a string"));
  return {};
}

Result<void> JsonReader::read(bool& value) {
  value = TRY(take(Kind::boolean, "a boolean")) == "true";
  return {};
}

Result<void> JsonReader::read(Json& value) {
  const auto first = next_;
  TRY(skip_value());
  value = Json(tokens_, first);
  return {};
}

Result<void> JsonReader::read_record(const std::string& name, std::span<Slot> slots) {
  if (take_if(Kind::array)) return read_by_position(name, slots);
  TRY(take(Kind::object, name));
  return read_by_key(slots);
}

Result<void> JsonReader::read_by_key(std::span<Slot> slots) {
  while (!take_if(Kind::end)) {
    const auto key = TRY(take(Kind::string, "a key"));
    const auto slot = std::ranges::find(slots, key, &Slot::key);
    if (slot == slots.end()) {
      TRY(skip_value());
      continue;
    }
    if (std::exchange(slot->met, true) && text_) {
      return fail("duplicate field `" + std::string(key) + '`');
    }
    TRY(slot->read(*this, slot->value));
  }
  for (const auto& slot : slots) {
    if (slot.met || slot.has_default || slot.is_optional) continue;
    return fail("missing field `" + std::string(slot.key) + '`');
  }
  return {};
}

Result<void> JsonReader::read_by_position(const std::string& name, std::span<Slot> slots) {
  std::size_t length = 0;
  for (; !take_if(Kind::end); ++length) {
    if (length < slots.size()) {
      TRY(slots[length].read(*this, slots[length].value));
      continue;
    }
    TRY(skip_value());
    if (text_) return fail("trailing characters");
  }
  if (length > slots.size()) return invalid_length(length, "fewer elements in array");
  for (; length < slots.size(); ++length) {
    if (slots[length].has_default) continue;
    return invalid_length(length, name + " with " + std::to_string(slots.size()) + " elements");
  }
  return {};
}

bool JsonReader::take_if(Kind kind) {
  if (next_ == tokens_->list.size() || tokens_->list[next_].kind != kind) return false;
  ++next_;
  return true;
}

Result<std::string_view> JsonReader::take(Kind kind, std::string_view expected) {
  if (next_ == tokens_->list.size()) return malformed();
  const auto& token = tokens_->list[next_++];
  if (token.kind != kind) return invalid_type(token, expected);
  return token.text;
}

Result<std::string> JsonReader::take_integer(std::string_view expected) {
  const auto number = TRY(take(Kind::number, expected));
  if (!is_integer(number)) return invalid_type(tokens_->list[next_ - 1], expected);
  return std::string(number);
}

Result<void> JsonReader::skip_value() {
  const auto after = skip_json_value(*tokens_, next_);
  if (!after) return malformed();
  next_ = *after;
  return {};
}

/// Takes the text's fault as if it were the token after the last.
std::unexpected<std::string> JsonReader::malformed() {
  next_ = tokens_->list.size() + 1;
  return fail(tokens_->fault.value());
}

Result<void> JsonReader::finish(Result<void> outcome) {
  if (!text_) return outcome;
  if (outcome && tokens_->fault) outcome = malformed();
  if (!outcome) outcome.error() += json_position(*text_, next_ - 1);
  return outcome;
}

}  // namespace orlint
