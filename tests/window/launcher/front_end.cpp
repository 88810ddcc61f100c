#include "shell/front_end.h"

#include "platform/process.h"
#include "shell/fatal_stop.h"

namespace orlint {

std::string_view front_end_assets() {
  const auto file = platform::environment_value("ORLINT_ASSET_TABLE").value_or("");
  static const auto table = or_stop("ORLINT_ASSET_TABLE", platform::read_file(file));
  return table;
}

}  // namespace orlint
