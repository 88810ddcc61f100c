#include "shell/app_commands.h"

#include "base/identity.h"
#include "store/data_root.h"
#include "store/hashing.h"

namespace orlint {
namespace {

Result<std::string> own_sha256() {
  const auto program = TRY(platform::program_path());
  return sha256_file(program);
}

}  // namespace

std::string get_app_version() {
  return std::string(kAppVersion);
}

AppBuildInfo get_app_build_info() {
  AppBuildInfo info{.version = get_app_version()};
  if (const auto digest = own_sha256()) info.sha256 = *digest;
  return info;
}

Result<Catalog> get_catalog(const AppHandle& app) {
  const auto paths = TRY(open_data_root(app));
  return load_catalog(paths);
}

Result<std::string> get_data_root(const AppHandle& app) {
  const auto paths = TRY(open_data_root(app));
  return platform::path_text(paths.root);
}

Result<UiPrefs> get_ui_prefs(const AppHandle& app) {
  const auto paths = TRY(open_data_root(app));
  return load_ui_prefs(paths);
}

Result<UiPrefs> set_shell_theme(const AppHandle& app, const std::string& theme) {
  const auto paths = TRY(open_data_root(app));
  auto prefs = TRY(load_ui_prefs(paths));
  prefs.shell_theme = theme;
  TRY(save_ui_prefs(paths, prefs));
  return prefs;
}

Result<void> reset_local_data(const AppHandle& app) {
  const auto paths = TRY(open_data_root(app));
  TRY(require_admin(paths));
  TRY(empty_data_root(paths));
  TRY(load_catalog(paths));
  return save_users_file(paths, {});
}

}  // namespace orlint
