#pragma once

#include "store/data_root.h"

// How the maker's other tools find the bridge and prove that they run as the same user.
namespace orlint {

inline constexpr std::string_view kBridgeHost = "127.0.0.1";
inline constexpr std::uint16_t kBridgePort = 17480;
inline constexpr std::string_view kBridgeTokenHeader = "X-Orlint-Bridge-Token";

/// "127.0.0.1:" and the port.
std::string bridge_address(std::uint16_t port);

/// The token in bridge.token. When that is missing or empty, a new one is made and stored there,
/// readable by its owner only. Safe to call from several threads.
Result<std::string> ensure_bridge_token(const StorePaths& paths);

/// All that a tool needs to reach the bridge, except the token itself.
struct BridgeInfo {
  std::string base_url;
  std::string host;
  std::uint16_t port = 0;
  std::string token_filename;
  std::string token_header;
  std::string token_path;

  static constexpr auto layout() {
    using R = BridgeInfo;
    return Layout("BridgeInfo", field("baseUrl", &R::base_url), field("host", &R::host),
                  field("port", &R::port), field("tokenFilename", &R::token_filename),
                  field("tokenHeader", &R::token_header), field("tokenPath", &R::token_path));
  }
};

Result<BridgeInfo> get_bridge_info(const AppHandle& app);

}  // namespace orlint
