#include "base/call.h"

#include "base/json_reader.h"
#include "base/json_writer.h"

namespace orlint {

Result<void> read_call(std::string_view message, Call& call) {
  auto read = JsonReader(message).read_all(call);
  return prefixed("invalid call: ", std::move(read));
}

std::string outcome_message(std::optional<std::int64_t> id, const Outcome& outcome) {
  const auto ending = outcome ? R"(,"ok":)" + *outcome : R"(,"err":)" + to_json(outcome.error());
  return R"({"id":)" + to_json(id) + ending + '}';
}

std::string event_message(std::string_view event, std::string_view payload) {
  return R"({"event":)" + to_json(event) + R"(,"payload":)" + std::string(payload) + '}';
}

Outcome command_not_found(std::string_view name) {
  return fail("Command " + std::string(name) + " not found");
}

}  // namespace orlint
