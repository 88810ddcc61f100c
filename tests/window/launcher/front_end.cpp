#include "shell/front_end.h"

#include "platform/process.h"
#include "shell/fatal_stop.h"

namespace orlint {

std::string_view front_end_assets() {
  const auto file = platform::environment_value("ORLINT_ASSET_TABLE").value_or("");
  static const auto table = or_stop("ORLINT_ASSET_TABLE", platform::read_file(file));
  return table;
}

/// As a development build has it compiled in, so that a test can show a development server's page
/// without a build of its own.
std::string_view front_end_server() {
  static const auto server = platform::environment_value("ORLINT_DEV_SERVER").value_or("");
  return server;
}

}  // namespace orlint
