#include "platform/file_change.h"

namespace orlint::platform {

// Alone in its file, so that a definition linked in ahead of the library takes its place.
void before_file_change(FileChange /*change*/, const Path& /*path*/) {}

}  // namespace orlint::platform
