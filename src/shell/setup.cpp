#include "shell/setup.h"

#include <algorithm>

#include "base/json_reader.h"
#include "base/url.h"
#include "bridge/server.h"
#include "embedded/app_icon.h"
#include "shell/fatal_stop.h"

namespace orlint {
namespace {

using webview::Application;

constexpr auto kOpenItem = "open";
constexpr auto kQuitItem = "quit";

void show_main_window(Application& app) {
  auto* window = app.window();
  if (!window) return;
  window->unminimize();
  window->show();
  window->focus();
}

void on_tray_menu_event(Application& app, const std::string& id) {
  if (id == kOpenItem) show_main_window(app);
  if (id == kQuitItem) {
    QUITTING = true;
    app.handle().exit(0);
  }
}

void on_tray_icon_event(Application& app, platform::TrayClick click) {
  if (click.button == platform::MouseButton::left && click.state == platform::ButtonState::up) {
    show_main_window(app);
  }
}

void on_deep_link_event(Application& app, const std::string& payload) {
  const auto urls = parse_json<std::vector<std::string>>(payload);
  const auto is_url = [](const std::string& text) { return parse_url(text).has_value(); };
  if (urls && std::ranges::all_of(*urls, is_url)) show_main_window(app);
}

}  // namespace

Result<void> setup(Application& app) {
  const auto window_image = or_stop("orlint icon", platform::decode_png(embedded::app_icon()));
  auto tray_image = or_stop("orlint tray icon", platform::decode_png(embedded::app_icon()));
  if (auto* window = app.window()) ignore_failure(window->set_icon(window_image));
  or_stop("failed to spawn thread", spawn_bridge_server(app.handle()));
  app.listen(webview::kDeepLinkEvent, std::bind_front(on_deep_link_event, std::ref(app)));
  return app.show_tray({.image = std::move(tray_image),
                        .tooltip = app.context().config.product_name,
                        .menu = {{kOpenItem, "Open Orlint"}, {kQuitItem, "Quit"}},
                        .on_menu_item = std::bind_front(on_tray_menu_event, std::ref(app)),
                        .on_click = std::bind_front(on_tray_icon_event, std::ref(app))});
}

void on_window_event(platform::Window& window) {
  window.hide();
}

void on_second_instance(Application& app, const platform::Launch& launch) {
  app.examine_deep_link(launch);
  show_main_window(app);
}

}  // namespace orlint
