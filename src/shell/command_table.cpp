#include "shell/command_table.h"

#include <algorithm>

#include "base/command.h"
#include "bridge/account.h"
#include "bridge/token.h"
#include "catalog/cloud_sync.h"
#include "catalog/edits.h"
#include "catalog/install.h"
#include "catalog/launch.h"
#include "catalog/releases.h"
#include "catalog/self_update.h"
#include "catalog/status.h"
#include "shell/app_commands.h"

namespace orlint {
namespace {

using AppCommand = Command<const AppHandle>;

/// Each row: the name, the body, and the keys of the body's parameters in their order.
std::vector<AppCommand> command_table() {
  return {
      {"get_app_version", get_app_version},
      {"get_app_build_info", get_app_build_info},
      {"get_catalog", get_catalog},
      {"get_data_root", get_data_root},
      {"get_ui_prefs", get_ui_prefs},
      {"set_shell_theme", set_shell_theme, "theme"},
      {"reset_local_data", reset_local_data},

      {"login", login, "email", "password"},
      {"logout", logout},
      {"get_current_user", get_current_user},
      {"sync_cloud_session", sync_cloud_session, "email", "isAdmin", "cloudUserId", "accessToken",
       "refreshToken", "expiresAt"},
      {"get_bridge_info", get_bridge_info},

      {"create_product", create_product, "id", "name", "tagline", "description", "accent",
       "iconSourcePath"},
      {"delete_product", delete_product, "productId"},
      {"set_product_icon", set_product_icon, "productId", "iconSourcePath"},
      {"update_product_copy", update_product_copy, "productId", "tagline", "description", "accent"},
      {"reorder_products", reorder_products, "order"},
      {"apply_product_order", apply_product_order, "order"},
      {"sync_cloud_products", sync_cloud_products, "products"},
      {"sync_latest_versions", sync_latest_versions, "updates"},

      {"list_releases", list_releases, "productId"},
      {"upload_release", upload_release, "productId", "version", "sourcePath", "changelogNotes",
       "setLatest"},
      {"cache_release_from_url", cache_release_from_url, "productId", "version", "filename",
       "downloadUrl", "sha256", "changelogNotes", "setLatest", "skipIfCached"},
      {"set_latest_version", set_latest_version, "productId", "version"},

      {"install_product", install_product, "productId"},
      {"uninstall_product", uninstall_product, "productId"},
      {"launch_product", launch_product, "productId", "runAsAdmin"},
      {"quit_product", quit_product, "productId"},
      {"get_all_statuses", get_all_statuses},
      {"get_product_status", get_product_status, "productId"},
      {"apply_launcher_update", apply_launcher_update, "downloadUrl", "expectedSha256"},
  };
}

}  // namespace

Outcome invoke_handler(const AppHandle& app, std::string_view name, const Json& arguments) {
  static const auto commands = command_table();
  const auto command = std::ranges::find(commands, name, &AppCommand::name);
  if (command == commands.end()) return command_not_found(name);
  return command->run(app, arguments);
}

}  // namespace orlint
