#include "bridge/friends_config.h"

#include "base/text.h"

namespace orlint {
namespace {

constexpr auto kEnvironmentFile = "roamnest.env";

Result<void> copy_environment_file(const StorePaths& paths) {
  const auto program = TRY(platform::program_path());
  const auto settings = TRY(read_record_file(program.parent_path() / kEnvironmentFile));
  const auto copy = paths.root / kEnvironmentFile;
  if (read_record_file(copy) == settings) return {};
  return platform::write_file(copy, settings, platform::FileMode::secret);
}

std::optional<std::string> cloud_access_token(const StorePaths& paths) {
  const auto session = load_cloud_session(cloud_session_path(paths)).value_or(std::nullopt);
  return session ? non_blank(session->access_token) : std::nullopt;
}

}  // namespace

FriendsConfig load_friends_config(const StorePaths& paths) {
  ignore_failure(copy_environment_file(paths));
  return {.access_token = cloud_access_token(paths)};
}

}  // namespace orlint
