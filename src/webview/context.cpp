#include "webview/context.h"

#include <algorithm>

#include "base/json_reader.h"
#include "embedded/app_config.h"
#include "embedded/permissions.h"

namespace orlint::webview {
namespace {

constexpr std::string_view kPluginPrefix = "plugin:";

bool is_granted(const Permissions& permissions, std::string_view command) {
  if (!is_plugin_command(command)) return false;
  command.remove_prefix(kPluginPrefix.size());
  const auto bar = command.find('|');
  if (bar == command.npos) return false;
  const auto plugin = permissions.grants.find(std::string(command.substr(0, bar)));
  return plugin != permissions.grants.end() &&
         std::ranges::count(plugin->second, command.substr(bar + 1)) > 0;
}

}  // namespace

Result<AppContext> build_app_context(std::string_view asset_table) {
  auto config = TRY(parse_json<AppConfig>(embedded::app_config()));
  auto permissions = TRY(parse_json<Permissions>(embedded::permissions()));
  auto assets = TRY(AssetTable::read(asset_table));
  return AppContext{std::move(config), std::move(permissions), std::move(assets)};
}

bool is_plugin_command(std::string_view command) {
  return command.starts_with(kPluginPrefix);
}

Result<void> require_grant(const AppContext& context, std::string_view command) {
  const auto& label = context.config.window.label;
  if (std::ranges::count(context.permissions.windows, label) > 0 &&
      is_granted(context.permissions, command)) {
    return {};
  }
  return fail("Command " + std::string(command) + " not allowed for window " + label);
}

}  // namespace orlint::webview
