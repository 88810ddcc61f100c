#pragma once

#include "base/call.h"
#include "platform/app_handle.h"
#include "webview/command_thread.h"
#include "webview/page_gate.h"

namespace orlint::webview {

/// Raised with a JSON list of URLs.
inline constexpr std::string_view kDeepLinkEvent = "deep-link://new-url";

class Application;

/// What the program puts into the application. All but `invoke_handler` run on the event loop.
struct AppHooks {
  /// Runs once, when the window exists.
  std::function<Result<void>(Application&)> setup;
  /// The window or its page could not be created, or `setup` failed. Must not return.
  std::function<void(const std::string& error)> on_setup_failure;
  /// The user wants the window closed, which it is not.
  std::function<void(platform::Window&)> on_close_request;
  std::function<void(Application&, const platform::Launch&)> on_second_instance;
  /// Answers each call that is not a plug-in's, on the command thread.
  std::function<Outcome(const AppHandle&, std::string_view name, const Json& arguments)>
      invoke_handler;
};

/// A single-instance desktop application with one window, whose page calls commands and hears
/// events. It belongs to the main thread, and lasts until the process ends; other threads use its
/// `handle`.
class Application {
 public:
  Application(AppContext context, AppHooks hooks);

  /// Becomes the running copy, or hands this launch to the one there is.
  Result<platform::Instance> build();
  /// After a `build` as the running copy: opens the window and runs the event loop until the
  /// application is told to exit. Gives the exit code, and does not wait for a running command.
  int run();

  AppHandle handle();
  const AppContext& context() const { return context_; }
  PageGate& gate() { return *gate_; }
  /// Null before and after `run`.
  platform::Window* window() { return window_.get(); }

  /// Keeps an icon in the tray while the application runs.
  Result<void> show_tray(platform::TrayOptions options);

  /// Hands a URL within the opener's scope to the system.
  Result<void> open_url(const std::string& url) const;

  using Listener = std::function<void(const std::string& payload)>;
  void listen(std::string_view event, Listener listener);
  /// The page hears an event while it has a listener for it. Gives the listener's id.
  std::uint32_t add_page_listener(std::string event);
  void remove_page_listener(std::uint32_t id);

  /// If the launch's only argument is a URL of a configured scheme, makes it the current deep link
  /// and raises `kDeepLinkEvent`.
  void examine_deep_link(const platform::Launch& launch);
  const std::optional<std::vector<std::string>>& current_deep_link() const { return deep_link_; }

 private:
  Result<void> start();
  void open_page(const Path& profile_folder);
  void receive(const std::string& source, const std::string& message);
  void deliver(const std::string& event, const std::string& payload);

  const AppContext context_;
  const AppHooks hooks_;
  std::optional<PageGate> gate_;
  std::optional<CommandThread> command_thread_;
  std::unique_ptr<platform::Window> window_;
  platform::Page* page_ = nullptr;
  std::unique_ptr<platform::Tray> tray_;
  std::multimap<std::string, Listener> listeners_;
  std::map<std::uint32_t, std::string> page_listeners_;
  std::uint32_t last_listener_id_ = 0;
  std::optional<std::vector<std::string>> deep_link_;
  int exit_code_ = 0;
};

}  // namespace orlint::webview
