#include <deque>

#include "platform/windows/desktop/dialogs.h"
#include "platform/windows/desktop/image.h"
#include "platform/windows/desktop/native_window.h"
#include "platform/windows/desktop/page.h"

#include <dwmapi.h>

namespace orlint::platform {
namespace {

constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

void move_window(HWND window, const RECT& to) {
  SetWindowPos(window, nullptr, to.left, to.top, to.right - to.left, to.bottom - to.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

/// The outer size that gives a client area of so many logical pixels on the window's monitor.
POINT outer_size(HWND window, int width, int height) {
  const UINT dpi = GetDpiForWindow(window);
  const auto scaled = [dpi](int length) {
    return MulDiv(length, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
  };
  RECT frame{0, 0, scaled(width), scaled(height)};
  AdjustWindowRectExForDpi(&frame, kStyle, FALSE, 0, dpi);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

/// Gives the window its first size, or as much of it as its monitor has room for.
void place_window(HWND window, const WindowOptions& options) {
  MONITORINFO monitor{.cbSize = sizeof(monitor)};
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT room = monitor.rcWork;
  const POINT wanted = outer_size(window, options.width, options.height);
  const LONG width = std::min(wanted.x, room.right - room.left);
  const LONG height = std::min(wanted.y, room.bottom - room.top);
  const LONG left = options.center ? (room.left + room.right - width) / 2 : room.left;
  const LONG top = options.center ? (room.top + room.bottom - height) / 2 : room.top;
  move_window(window, {left, top, left + width, top + height});
}

/// The title bar stays light, whatever the user has chosen, unless the window asks.
void follow_system_theme(HWND window) {
  constexpr DWORD kUseDarkMode = 20;  // DWMWA_USE_IMMERSIVE_DARK_MODE
  DWORD light = 1;
  DWORD size = sizeof(light);
  RegGetValueW(HKEY_CURRENT_USER,
               LR"(Software\Microsoft\Windows\CurrentVersion\Themes\Personalize)",
               L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
  const BOOL dark = light == 0;
  DwmSetWindowAttribute(window, kUseDarkMode, &dark, sizeof(dark));
}

class FrameWindow final : public Window {
 public:
  FrameWindow(WindowOptions options, std::function<void()> on_close_request)
      : options_(std::move(options)), on_close_request_(std::move(on_close_request)) {}

  // Closing the page moves the focus, and the messages about it must find no page.
  ~FrameWindow() override { page_.reset(); }

  Result<void> create() {
    const auto& colour = options_.background;
    TRY(window_.create("window", kStyle, std::bind_front(&FrameWindow::on_message, this),
                       RGB(colour.red, colour.green, colour.blue)));
    SetWindowTextW(handle(), to_utf16(options_.title).c_str());
    follow_system_theme(handle());
    place_window(handle(), options_);
    show();
    focus();
    return {};
  }

  void show() override { ShowWindow(handle(), SW_SHOW); }
  void hide() override { ShowWindow(handle(), SW_HIDE); }

  void unminimize() override {
    if (IsIconic(handle())) ShowWindow(handle(), SW_RESTORE);
  }

  void focus() override { SetForegroundWindow(GetLastActivePopup(handle())); }

  Result<void> set_icon(const Image& image) override {
    TRY(replace_icon(small_icon_, image, ICON_SMALL, SM_CXSMICON));
    return replace_icon(big_icon_, image, ICON_BIG, SM_CXICON);
  }

  Page& open_page(PageOptions options, PageHandlers handlers) override {
    page_ =
        open_webview_page(handle(), std::move(options), std::move(handlers), options_.background);
    return *page_;
  }

  void show_message(MessageKind kind, std::string text, MessageAnswer answer) override {
    queue_dialog([=, this] { answer(run_message_box(handle(), kind, options_.title, text)); });
  }

  void pick_files(FileDialogOptions options, std::function<void(std::vector<Path>)> done) override {
    queue_dialog(
        [=, this] { done(run_file_dialog(handle(), options).value_or(std::vector<Path>())); });
  }

 private:
  HWND handle() const { return window_.handle(); }

  std::optional<LRESULT> on_message(UINT message, WPARAM, LPARAM lparam) {
    switch (message) {
      case WM_CLOSE:
        on_close_request_();
        return 0;
      case WM_GETMINMAXINFO:
        reinterpret_cast<MINMAXINFO*>(lparam)->ptMinTrackSize =
            outer_size(handle(), options_.min_width, options_.min_height);
        return 0;
      case WM_DPICHANGED:
        move_window(handle(), *reinterpret_cast<const RECT*>(lparam));
        return 0;
      case WM_SETTINGCHANGE:
        follow_system_theme(handle());
        break;
      case WM_WINDOWPOSCHANGED:  // Moved, resized, shown, hidden, minimised or restored.
        if (page_) page_->follow_window();
        break;
      case WM_SETFOCUS:
        if (page_) page_->take_focus();
        break;
      default:
        break;
    }
    return std::nullopt;
  }

  Result<void> replace_icon(Icon& held, const Image& image, WPARAM kind, int size_metric) {
    auto icon =
        TRY(make_icon(image, GetSystemMetricsForDpi(size_metric, GetDpiForWindow(handle()))));
    SendMessageW(handle(), WM_SETICON, kind, reinterpret_cast<LPARAM>(icon.get()));
    held = std::move(icon);
    return {};
  }

  /// Dialogs take turns: one opened inside another's message loop would hold back that one's
  /// answer.
  void queue_dialog(std::function<void()> dialog) {
    dialogs_.push_back(std::move(dialog));
    if (dialogs_.size() == 1) post_next_dialog();
  }

  void post_next_dialog() {
    post_to_event_loop([this] {
      dialogs_.front()();
      dialogs_.pop_front();
      if (!dialogs_.empty()) post_next_dialog();
    });
  }

  WindowOptions options_;
  std::function<void()> on_close_request_;
  std::deque<std::function<void()>> dialogs_;  ///< The open one first.
  Icon small_icon_;
  Icon big_icon_;
  NativeWindow window_;
  std::shared_ptr<HostedPage> page_;
};

}  // namespace

Result<std::unique_ptr<Window>> create_window(const WindowOptions& options,
                                              std::function<void()> on_close_request) {
  auto window = std::make_unique<FrameWindow>(options, std::move(on_close_request));
  TRY(window->create());
  return window;
}

}  // namespace orlint::platform
