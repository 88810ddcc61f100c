#include "platform/windows/desktop/page.h"

#include <bit>
#include <utility>

#include "platform/windows/desktop/page_response.h"
#include "platform/windows/desktop/webview2.h"

namespace orlint::platform {
namespace {

using namespace webview2;

constexpr auto kInstallLoader =
    "WebView2Loader.dll is missing from the program's folder. Install the program again.";
constexpr auto kInstallRuntime =
    "Install the Microsoft Edge WebView2 Runtime, then start the program again. It is free:\n\n"
    "https://developer.microsoft.com/microsoft-edge/webview2/";
constexpr auto kRepairRuntime =
    "The Microsoft Edge WebView2 Runtime did not start. Restart Windows, or repair the runtime "
    "from the list of installed apps.";

/// Creation fails in passing while the runtime updates itself, or while the browser process of an
/// earlier run is letting go of the profile.
constexpr int kCreationAttempts = 3;

/// The loader stays for the life of the process: the runtime may call into it at any time.
Result<CreateEnvironment> load_loader() {
  const auto program = TRY(program_path());
  const HMODULE loader = LoadLibraryExW((program.parent_path() / kLoaderFile).c_str(), nullptr,
                                        LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!loader) return last_error();
  const auto entry = GetProcAddress(loader, kCreateEnvironmentName);
  if (!entry) return last_error();
  return std::bit_cast<CreateEnvironment>(entry);
}

/// Comes to life in steps, each of which the runtime completes at once or later: environment,
/// controller, start script, and only then the first document.
class WebViewPage final : public HostedPage, public std::enable_shared_from_this<WebViewPage> {
 public:
  WebViewPage(HWND window, PageOptions options, PageHandlers handlers, Colour background)
      : window_(window),
        options_(std::move(options)),
        handlers_(std::move(handlers)),
        background_(background) {}

  ~WebViewPage() override {
    if (controller_) controller_->close();
  }

  void start() { post_to_event_loop(callback(&WebViewPage::create_environment)); }

  void post_message(const std::string& message) override {
    if (webview_) webview_->post_web_message_as_string(to_utf16(message).c_str());
  }

  void follow_window() override {
    if (!controller_) return;
    const bool visible = IsWindowVisible(window_) && !IsIconic(window_);
    if (RECT client; visible && GetClientRect(window_, &client)) {
      controller_->put_bounds(client);
      controller_->notify_parent_window_position_changed();
    }
    controller_->put_is_visible(visible);
    // The window may have got the keyboard while the page was not there to take it.
    if (visible && GetFocus() == window_) take_focus();
  }

  void take_focus() override {
    if (controller_) controller_->move_focus();
  }

 private:
  /// `method` as a function that does nothing once this page is gone.
  template <class... Arguments>
  std::function<void(Arguments...)> callback(void (WebViewPage::*method)(Arguments...)) {
    return [weak = weak_from_this(), method](Arguments... arguments) {
      if (const auto page = weak.lock()) ((*page).*method)(arguments...);
    };
  }

  void give_up(const std::string& error, const char* advice = kRepairRuntime) {
    post_to_event_loop(std::bind_front(handlers_.on_failure, "WebView2: " + error, advice));
  }

  void retry_creation(HRESULT failure) {
    // One failure may be told twice: to the handler, and as the result of the call.
    if (!std::exchange(attempt_open_, false)) return;
    const auto error = check_com(failure).error();
    if (failure == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) return give_up(error, kInstallRuntime);
    if (++failed_attempts_ == kCreationAttempts) return give_up(error);
    start();
  }

  // Coming to life

  void create_environment() {
    const auto create = load_loader();
    if (!create) return give_up(create.error(), kInstallLoader);
    attempt_open_ = true;
    const auto handler = EnvironmentCompleted::create(callback(&WebViewPage::on_environment));
    const HRESULT result =
        (*create)(nullptr, options_.profile_folder.c_str(), nullptr, handler.Get());
    if (FAILED(result)) retry_creation(result);
  }

  void on_environment(HRESULT result, Environment* environment) {
    if (FAILED(result)) return retry_creation(result);
    environment_ = environment;
    const auto handler = ControllerCompleted::create(callback(&WebViewPage::on_controller));
    result = environment_->create_controller(window_, handler.Get());
    if (FAILED(result)) retry_creation(result);
  }

  void on_controller(HRESULT result, Controller* controller) {
    if (FAILED(result)) return retry_creation(result);
    controller_ = controller;
    paint_background();
    follow_window();
    if (const auto ready = prepare_webview(); !ready) give_up(ready.error());
  }

  /// A runtime too old to take a colour shows white until the page paints.
  void paint_background() {
    ComPtr<Controller2> controller;
    if (FAILED(controller_->QueryInterface(Controller2::id,
                                           reinterpret_cast<void**>(controller.GetAddressOf())))) {
      return;
    }
    controller->put_default_background_colour({.alpha = 255,
                                               .red = background_.red,
                                               .green = background_.green,
                                               .blue = background_.blue});
  }

  Result<void> prepare_webview() {
    TRY(check_com(controller_->get_webview(&webview_)));
    TRY(apply_settings());
    TRY(subscribe<WebResourceRequested>(&WebViewPage::on_request));
    TRY(subscribe<WebMessageReceived>(&WebViewPage::on_message));
    TRY(subscribe<NavigationStarting>(&WebViewPage::on_navigation));
    TRY(subscribe<NewWindowRequested>(&WebViewPage::on_new_window));
    TRY(subscribe<ScriptDialogOpening>(&WebViewPage::on_dialog));
    for (const auto& name : options_.served_names) {
      const auto pattern = to_utf16(page_origin(name) + "/*");
      TRY(check_com(webview_->add_web_resource_requested_filter(pattern.c_str())));
    }
    const auto handler = AddScriptCompleted::create(callback(&WebViewPage::on_script_added));
    return check_com(webview_->add_script_to_execute_on_document_created(
        to_utf16(options_.start_script).c_str(), handler.Get()));
  }

  Result<void> apply_settings() {
    ComPtr<Settings> settings;
    TRY(check_com(webview_->get_settings(&settings)));
    TRY(check_com(settings->put_are_default_script_dialogs_enabled(FALSE)));
    TRY(check_com(settings->put_is_status_bar_enabled(FALSE)));
    TRY(check_com(settings->put_are_dev_tools_enabled(FALSE)));
    return check_com(settings->put_is_zoom_control_enabled(FALSE));
  }

  template <class Event>
  Result<void> subscribe(auto method) {
    return check_com(webview_->add(Event::create(callback(method)).Get()));
  }

  void on_script_added(HRESULT result, const wchar_t*) {
    if (SUCCEEDED(result)) result = webview_->navigate(to_utf16(options_.url).c_str());
    if (const auto started = check_com(result); !started) give_up(started.error());
  }

  // The runtime's events. No message loop may run inside one: what could start one is posted.

  void on_request(WebView*, WebResourceRequestedEventArgs* event) {
    ComPtr<WebResourceRequest> request;
    if (FAILED(event->get_request(&request))) return;
    const auto url = read_com_text(*request.Get(), &WebResourceRequest::get_uri);
    if (!url) return;
    const auto response = make_response(*environment_.Get(), handlers_.on_request(*url));
    if (response) event->put_response(response->Get());
  }

  void on_message(WebView*, WebMessageReceivedEventArgs* event) {
    const auto source = read_com_text(*event, &WebMessageReceivedEventArgs::get_source);
    const auto message =
        read_com_text(*event, &WebMessageReceivedEventArgs::try_get_web_message_as_string);
    if (source && message) {
      post_to_event_loop(std::bind_front(handlers_.on_message, *source, *message));
    }
  }

  void on_navigation(WebView*, NavigationStartingEventArgs* event) {
    const auto url = read_com_text(*event, &NavigationStartingEventArgs::get_uri);
    event->put_cancel(!url || !handlers_.allows_navigation(*url));
  }

  void on_new_window(WebView*, NewWindowRequestedEventArgs* event) {
    event->put_handled(TRUE);
    if (const auto url = read_com_text(*event, &NewWindowRequestedEventArgs::get_uri)) {
      post_to_event_loop(std::bind_front(handlers_.on_new_window, *url));
    }
  }

  void on_dialog(WebView*, ScriptDialogOpeningEventArgs* event) {
    ScriptDialogKind kind{};
    if (FAILED(event->get_kind(&kind)) || kind > ScriptDialogKind::confirm) return;
    const auto message = read_com_text(*event, &ScriptDialogOpeningEventArgs::get_message);
    ComPtr<Deferral> deferral;
    if (!message || FAILED(event->get_deferral(&deferral))) return;
    handlers_.on_dialog(
        kind == ScriptDialogKind::confirm ? MessageKind::confirm : MessageKind::alert, *message,
        [kept = ComPtr<ScriptDialogOpeningEventArgs>(event), deferral](bool accepted) {
          if (accepted) kept->accept();
          deferral->complete();
        });
  }

  HWND window_;
  PageOptions options_;
  PageHandlers handlers_;
  Colour background_;
  bool attempt_open_ = false;
  int failed_attempts_ = 0;
  ComPtr<Environment> environment_;
  ComPtr<Controller> controller_;
  ComPtr<WebView> webview_;
};

}  // namespace

std::string page_origin(std::string_view name) {
  return "http://" + std::string(name) + ".localhost";
}

std::string_view page_channel_script() {
  return R"(({
    post: (text) => window.chrome.webview.postMessage(text),
    listen: (handler) =>
      window.chrome.webview.addEventListener("message", (event) => handler(event.data)),
  }))";
}

std::shared_ptr<HostedPage> open_webview_page(HWND window, PageOptions options,
                                              PageHandlers handlers, Colour background) {
  auto page =
      std::make_shared<WebViewPage>(window, std::move(options), std::move(handlers), background);
  page->start();
  return page;
}

}  // namespace orlint::platform
