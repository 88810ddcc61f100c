#pragma once

#include "platform/app_handle.h"
#include "store/messages.h"

// The commands that concern the launcher itself rather than a product.
namespace orlint {

std::string get_app_version();
AppBuildInfo get_app_build_info();

Result<Catalog> get_catalog(const AppHandle& app);
Result<std::string> get_data_root(const AppHandle& app);

Result<UiPrefs> get_ui_prefs(const AppHandle& app);
/// Stores any text: which themes there are is the page's business.
Result<UiPrefs> set_shell_theme(const AppHandle& app, const std::string& theme);

/// For administrators: empties the data root, installed tools included, and signs everyone out.
Result<void> reset_local_data(const AppHandle& app);

}  // namespace orlint
