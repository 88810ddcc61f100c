#pragma once

#include <atomic>
#include <chrono>

#include "bridge/token.h"
#include "platform/app_handle.h"

// The loopback HTTP bridge, through which the maker's other tools reach the launcher.
namespace orlint {

/// Set when the user quits. The bridge looks at it at least twice a second.
inline std::atomic<bool> QUITTING = false;

struct BridgeOptions {
  std::uint16_t port = kBridgePort;  ///< 0 for any free one.
  /// How long a client has to send its request and take the answer.
  std::chrono::milliseconds time_limit = std::chrono::seconds(3);
  std::function<void(std::uint16_t port)> on_listening = [](std::uint16_t) {};
};

/// Serves until `QUITTING`, with the token that it finds or makes at its start. Requests are
/// answered one at a time, but none waits for another that is still arriving. If it cannot start,
/// it logs one line and returns.
void run_bridge_server(const AppHandle& app, const BridgeOptions& options = {});

/// Clears `QUITTING` and runs the bridge on a thread that is never waited for.
Result<void> spawn_bridge_server(AppHandle app);

}  // namespace orlint
