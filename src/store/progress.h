#pragma once

#include "platform/app_handle.h"

namespace orlint {

/// Raises "install-progress".
void report_progress(const AppHandle& app, const std::string& product_id, std::uint8_t percent,
                     const std::string& stage);

/// Copies a program through a staged file, reporting the stage "copying" from 10 to 90 percent.
Result<void> copy_with_progress(const AppHandle& app, const std::string& product_id,
                                const Path& source, const Path& destination);

}  // namespace orlint
