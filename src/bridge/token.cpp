#include "bridge/token.h"

#include <mutex>

#include "base/text.h"
#include "platform/digest.h"

namespace orlint {
namespace {

constexpr std::string_view kTokenFilename = "bridge.token";

// The bridge and a command may both find the file missing; they must not each make a token.
std::mutex creating;

}  // namespace

Result<std::string> ensure_bridge_token(const StorePaths& paths) {
  const std::scoped_lock lock(creating);
  const auto path = paths.root / kTokenFilename;
  if (platform::path_exists(path)) {
    if (auto stored = non_blank(TRY(read_record_file(path)))) return *std::move(stored);
  }
  auto token = TRY(platform::random_hex(32));
  TRY(platform::write_file(path, token, platform::FileMode::secret));
  return token;
}

std::string bridge_address(std::uint16_t port) {
  return std::string(kBridgeHost) + ':' + std::to_string(port);
}

Result<BridgeInfo> get_bridge_info(const AppHandle& app) {
  const auto paths = TRY(open_data_root(app));
  TRY(ensure_bridge_token(paths));
  return BridgeInfo{.base_url = "http://" + bridge_address(kBridgePort),
                    .host = std::string(kBridgeHost),
                    .port = kBridgePort,
                    .token_filename = std::string(kTokenFilename),
                    .token_header = std::string(kBridgeTokenHeader),
                    .token_path = platform::path_text(paths.root / kTokenFilename)};
}

}  // namespace orlint
