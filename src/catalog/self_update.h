#pragma once

#include "platform/app_handle.h"
#include "store/records.h"

namespace orlint {

/// Downloads the launcher's installer to the temporary folder, checks it, starts it, and ends the
/// launcher 700 ms later so that it can be replaced. After a failure the launcher runs on.
Result<void> apply_launcher_update(const AppHandle& app, const std::string& download_url,
                                   const OptionalText& expected_sha256);

}  // namespace orlint
