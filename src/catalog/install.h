#pragma once

#include "platform/app_handle.h"
#include "store/records.h"

namespace orlint {

/// Installs the cached build of the product's latest version, raising "install-progress": an
/// installer is run silently, any other build is copied. A failure leaves the old install working.
Result<InstalledInfo> install_product(const AppHandle& app, const std::string& product_id);

/// For any signed-in user: deletes the install folder. Runs no uninstaller.
Result<void> uninstall_product(const AppHandle& app, const std::string& product_id);

}  // namespace orlint
