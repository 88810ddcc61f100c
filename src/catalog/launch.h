#pragma once

#include "platform/app_handle.h"

namespace orlint {

/// Starts an installed product, unless it runs already.
Result<void> launch_product(const AppHandle& app, const std::string& product_id, bool run_as_admin);

/// For any signed-in user: ends the processes of an installed product by force.
Result<void> quit_product(const AppHandle& app, const std::string& product_id);

}  // namespace orlint
