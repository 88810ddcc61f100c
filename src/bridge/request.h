#pragma once

#include "store/data_root.h"

namespace orlint {

/// The most bytes that a request may have, head and body together.
inline constexpr std::size_t kBridgeRequestLimit = 64 * 1024;

/// All that the bridge does with what a client sends: the whole HTTP answer to the bytes `received`
/// on one connection so far, or nothing while they are only the beginning of a request.
std::optional<std::string> answer_bridge_request(const StorePaths& paths, std::string_view token,
                                                 std::string_view received);

}  // namespace orlint
