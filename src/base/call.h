#pragma once

#include <cstdint>

#include "base/json.h"
#include "base/record.h"
#include "base/result.h"

// The messages between a caller and the commands, each one compact JSON object.
namespace orlint {

/// `{"id":1,"cmd":"install_product","args":{"productId":"ferrymoth"}}`
struct Call {
  std::optional<std::int64_t> id;
  std::string command;
  Json arguments;

  static constexpr auto layout() {
    return Layout("Call", field("id", &Call::id), field("cmd", &Call::command),
                  defaulted("args", &Call::arguments));
  }
};

/// How a call ends: with its answer as JSON text, or with a message.
using Outcome = Result<std::string>;

/// Reads `message` into `call`. When that fails, `call.id` is still set if it came before the
/// fault, so that the caller can be told.
Result<void> read_call(std::string_view message, Call& call);

/// `{"id":1,"ok":...}` or `{"id":1,"err":"..."}`
std::string outcome_message(std::optional<std::int64_t> id, const Outcome& outcome);

/// `{"event":"...","payload":...}`, where `payload` is JSON text.
std::string event_message(std::string_view event, std::string_view payload);

/// The rejection of a call that no command answers.
Outcome command_not_found(std::string_view name);

}  // namespace orlint
