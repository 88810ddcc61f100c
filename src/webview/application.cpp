#include "webview/application.h"

#include <algorithm>

#include "base/json_writer.h"
#include "base/url.h"
#include "embedded/waiting_page.h"
#include "platform/digest.h"
#include "webview/plugins.h"

namespace orlint::webview {
namespace {

using platform::post_to_event_loop;

constexpr auto kPageHost = "orlint-app";
constexpr auto kAssetHost = "orlint-asset";

Result<PageAccess> new_page_access() {
  const auto key = TRY(platform::random_hex(16));
  return PageAccess{platform::page_origin(kPageHost), platform::page_origin(kAssetHost), key};
}

}  // namespace

Application::Application(AppContext context, AppHooks hooks)
    : context_(std::move(context)), hooks_(std::move(hooks)) {}

Result<platform::Instance> Application::build() {
  const auto instance = TRY(platform::claim_single_instance(
      [this](const platform::Launch& launch) { hooks_.on_second_instance(*this, launch); }));
  if (instance == platform::Instance::handed_over) return instance;
  TRY(platform::start_desktop());
  auto access = TRY(new_page_access());
  gate_.emplace(context_, application_folders(), std::move(access));
  command_thread_.emplace();
  examine_deep_link(platform::this_launch());
  return instance;
}

int Application::run() {
  post_to_event_loop([this] {
    if (const auto started = start(); !started) hooks_.on_setup_failure(started.error());
  });
  platform::run_event_loop();
  page_ = nullptr;
  tray_.reset();
  window_.reset();
  return exit_code_;
}

AppHandle Application::handle() {
  return {.emit =
              [this](std::string_view event, std::string payload) {
                post_to_event_loop([this, name = std::string(event), json = std::move(payload)] {
                  deliver(name, json);
                });
              },
          .exit =
              [this](int code) {
                post_to_event_loop([this, code] {
                  exit_code_ = code;
                  platform::stop_event_loop();
                });
              }};
}

Result<void> Application::show_tray(platform::TrayOptions options) {
  tray_ = TRY(platform::create_tray(std::move(options)));
  return {};
}

Result<void> Application::open_url(const std::string& url) const {
  const auto admitted = TRY(or_fail(admit_url(context_.permissions.opener_url_scope, url),
                                    "Not allowed to open url " + url));
  return platform::open_url(admitted);
}

void Application::listen(std::string_view event, Listener listener) {
  listeners_.emplace(event, std::move(listener));
}

std::uint32_t Application::add_page_listener(std::string event) {
  page_listeners_[++last_listener_id_] = std::move(event);
  return last_listener_id_;
}

void Application::remove_page_listener(std::uint32_t id) {
  page_listeners_.erase(id);
}

void Application::examine_deep_link(const platform::Launch& launch) {
  if (launch.arguments.size() != 2) return;
  const auto url = parse_url(launch.arguments.back());
  if (!url || std::ranges::count(context_.config.deep_link_schemes, url->scheme) == 0) return;
  deep_link_ = std::vector{url->text};
  deliver(std::string(kDeepLinkEvent), to_json(deep_link_));
}

Result<void> Application::start() {
  const auto& config = context_.config.window;
  const auto local_data = TRY(platform::app_local_data_folder());
  window_ = TRY(platform::create_window({.title = config.title,
                                         .background = context_.canvas,
                                         .width = config.width,
                                         .height = config.height,
                                         .min_width = config.min_width,
                                         .min_height = config.min_height,
                                         .center = config.center},
                                        [this] { hooks_.on_close_request(*window_); }));
  open_page(local_data / "webview");
  return hooks_.setup(*this);
}

void Application::open_page(const Path& profile_folder) {
  platform::PageHandlers handlers;
  handlers.on_request = [this](const std::string& url) { return gate_->respond(url); };
  handlers.on_message = std::bind_front(&Application::receive, this);
  handlers.allows_navigation = [this](const std::string& url) { return gate_->is_own(url); };
  handlers.on_new_window = [this](const std::string& url) {
    // On Windows the page's own addresses look like the web's, but no browser can show them.
    if (!gate_->serves(url)) ignore_failure(open_url(url));
  };
  handlers.on_dialog = std::bind_front(&platform::Window::show_message, window_.get());
  handlers.on_failure = [this](const std::string& error, const std::string& advice) {
    if (!advice.empty()) platform::show_fatal_message(context_.config.product_name, advice);
    hooks_.on_setup_failure(error);
  };
  page_ = &window_->open_page(
      {.url = gate_->start_url(),
       .served_names = {kPageHost, kAssetHost},
       .start_script = gate_->start_script(platform::page_channel_script()),
       .profile_folder = profile_folder,
       // The development server may not be up yet, or may have stopped.
       .unreachable_page =
           context_.page_server.empty() ? std::string() : std::string(embedded::waiting_page())},
      std::move(handlers));
}

void Application::receive(const std::string& source, const std::string& message) {
  const auto text = gate_->admit_message(source, message);
  if (!text) return;
  Call call;
  const auto read = read_call(*text, call);
  // Through the event loop, as events go, so that the page hears both in the order they happened.
  const Reply reply = [this, id = call.id](const Outcome& outcome) {
    post_to_event_loop([this, answer = outcome_message(id, outcome)] {
      if (page_) page_->post_message(answer);
    });
  };
  if (!read) return reply(fail(read.error()));
  if (is_plugin_command(call.command)) return invoke_plugin(*this, call, reply);
  command_thread_->submit([this, call = std::move(call), reply] {
    reply(hooks_.invoke_handler(handle(), call.command, call.arguments));
  });
}

void Application::deliver(const std::string& event, const std::string& payload) {
  for (const auto& [awaited, listener] : listeners_) {
    if (awaited == event) listener(payload);
  }
  const auto awaits_it = [&](const auto& listener) { return listener.second == event; };
  if (page_ && std::ranges::any_of(page_listeners_, awaits_it)) {
    page_->post_message(event_message(event, payload));
  }
}

}  // namespace orlint::webview
