#pragma once

#include <functional>

#include "platform/files.h"

namespace orlint {

/// What a command may ask of the application that runs it. Cheap to copy, and usable from any
/// thread.
struct AppHandle {
  /// The data root.
  std::function<Result<Path>()> data_folder = platform::app_data_folder;
  /// Raises an application-wide event whose payload is JSON text. Does not wait for delivery.
  std::function<void(std::string_view event, std::string payload)> emit;
  /// Asks the application to end with that exit code.
  std::function<void(int code)> exit;
};

}  // namespace orlint
