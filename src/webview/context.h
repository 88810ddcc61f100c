#pragma once

#include "base/record.h"
#include "platform/desktop.h"
#include "webview/asset_table.h"

namespace orlint::webview {

struct WindowConfig {
  std::string label;
  std::string url;  ///< Within the application's own origin.
  std::string title;
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  bool center = false;

  static constexpr auto layout() {
    using W = WindowConfig;
    return Layout("WindowConfig", field("label", &W::label), field("url", &W::url),
                  field("title", &W::title), field("width", &W::width), field("height", &W::height),
                  field("minWidth", &W::min_width), field("minHeight", &W::min_height),
                  field("center", &W::center));
  }
};

/// What the running program needs of config/app.json.
struct AppConfig {
  std::string product_name;
  std::string version;
  WindowConfig window;
  std::vector<std::string> asset_scope;
  std::vector<std::string> deep_link_schemes;

  static constexpr auto layout() {
    using C = AppConfig;
    return Layout("AppConfig", field("productName", &C::product_name),
                  field("version", &C::version), field("window", &C::window),
                  field("assetScope", &C::asset_scope),
                  field("deepLinkSchemes", &C::deep_link_schemes));
  }
};

/// config/permissions.json: what the page may ask of the plug-ins.
struct Permissions {
  std::vector<std::string> windows;                        ///< The labels that the grants are for.
  std::map<std::string, std::vector<std::string>> grants;  ///< Command names, by plug-in.
  std::vector<std::string> file_scope;
  std::vector<std::string> opener_url_scope;
  std::vector<std::string> opener_path_scope;

  static constexpr auto layout() {
    using P = Permissions;
    return Layout("Permissions", field("windows", &P::windows), field("grants", &P::grants),
                  field("fileScope", &P::file_scope), field("openerUrlScope", &P::opener_url_scope),
                  field("openerPathScope", &P::opener_path_scope));
  }
};

/// All that is compiled into the program about the application. It never changes.
struct AppContext {
  AppConfig config;
  Permissions permissions;
  AssetTable assets;
  /// In a development build, the origin of the server whose page the window shows in place of
  /// `assets`, and which is granted what that page would be; empty in every other build.
  std::string page_server;
  /// The page's colour under everything it paints, which the window shows until it has.
  platform::Colour canvas;
};

/// Fails only in a damaged program. `asset_table` is as `AssetTable::read` takes it.
Result<AppContext> build_app_context(std::string_view asset_table);

/// Whether `command` has the form "plugin:<plug-in>|<name>", rather than being the application's.
bool is_plugin_command(std::string_view command);

/// Fails unless that plug-in command is granted to the window.
Result<void> require_grant(const AppContext& context, std::string_view command);

}  // namespace orlint::webview
