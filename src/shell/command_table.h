#pragma once

#include "base/call.h"
#include "platform/app_handle.h"

namespace orlint {

/// Runs one of the application's own commands to its end, on the calling thread. Commands share the
/// data root without locks, so only one may run at a time. An unknown name is rejected with
/// "Command {name} not found". Never throws.
Outcome invoke_handler(const AppHandle& app, std::string_view name, const Json& arguments);

}  // namespace orlint
