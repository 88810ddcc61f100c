#pragma once

#include "store/data_root.h"
#include "store/messages.h"

namespace orlint {

/// Whether the latest version is newer than the installed one, or another build of it.
bool is_update_available(const StorePaths& paths, const Product& product,
                         const std::optional<InstalledInfo>& installed);

/// In catalog order. Asking repairs install records; see `resolve_installed_info`.
Result<std::vector<ProductStatus>> get_all_statuses(const AppHandle& app);

Result<ProductStatus> get_product_status(const AppHandle& app, const std::string& product_id);

}  // namespace orlint
