#include "base/identity.h"
#include "platform/files.h"
#include "platform/process.h"

namespace orlint::platform {

Result<Path> app_data_folder() {
  Path base = environment_value("XDG_DATA_HOME").value_or("");
  if (!base.is_absolute()) base = Path(environment_value("HOME").value_or("")) / ".local/share";
  if (!base.is_absolute()) return fail("unknown path");
  return base / kAppIdentifier;
}

// Beside the data root, so that one variable moves all of a launcher's state.
Result<Path> app_local_data_folder() {
  return TRY(app_data_folder()) + ".local";
}

Result<Path> temp_folder() {
  return environment_value("TMPDIR").value_or("/tmp");
}

Result<Path> program_path() {
  return real_path("/proc/self/exe");
}

}  // namespace orlint::platform
