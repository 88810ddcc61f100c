#include "platform/windows/desktop/image.h"
#include "platform/windows/desktop/native_window.h"

#include <shellapi.h>
#include <windowsx.h>

namespace orlint::platform {
namespace {

constexpr UINT kIconEvent = WM_APP;
constexpr UINT_PTR kRetryTimer = 1;
constexpr UINT kRetryMs = 5000;

std::optional<TrayClick> click_of(UINT event) {
  switch (event) {
    case WM_LBUTTONDOWN:
      return TrayClick{MouseButton::left, ButtonState::down};
    case WM_LBUTTONUP:
    case NIN_KEYSELECT:  // The keyboard's way to click.
      return TrayClick{MouseButton::left, ButtonState::up};
    case WM_RBUTTONDOWN:
      return TrayClick{MouseButton::right, ButtonState::down};
    case WM_RBUTTONUP:
      return TrayClick{MouseButton::right, ButtonState::up};
    case WM_MBUTTONDOWN:
      return TrayClick{MouseButton::middle, ButtonState::down};
    case WM_MBUTTONUP:
      return TrayClick{MouseButton::middle, ButtonState::up};
    default:
      return std::nullopt;
  }
}

class NotificationIcon final : public Tray {
 public:
  explicit NotificationIcon(TrayOptions options) : options_(std::move(options)) {}
  ~NotificationIcon() override { notify(NIM_DELETE); }

  Result<void> create() {
    TRY(create_menu());
    icon_ = TRY(make_icon(options_.image, GetSystemMetrics(SM_CXSMICON)));
    TRY(window_.create("tray", WS_POPUP, std::bind_front(&NotificationIcon::on_message, this)));
    window_.admit(taskbar_created_);
    add_to_taskbar();
    return {};
  }

 private:
  /// An item's command is its place in the menu, counted from 1.
  Result<void> create_menu() {
    menu_.reset(CreatePopupMenu());
    if (!menu_) return last_error();
    for (UINT_PTR command = 0; const auto& item : options_.menu) {
      TRY(check(AppendMenuW(menu_.get(), MF_STRING, ++command, to_utf16(item.text).c_str())));
    }
    return {};
  }

  bool notify(DWORD action) const {
    NOTIFYICONDATAW data{.cbSize = sizeof(data),
                         .hWnd = window_.handle(),
                         .uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP,
                         .uCallbackMessage = kIconEvent,
                         .hIcon = icon_.get()};
    data.uVersion = NOTIFYICON_VERSION_4;
    to_utf16(options_.tooltip).copy(data.szTip, std::size(data.szTip) - 1);
    return Shell_NotifyIconW(action, &data);
  }

  /// At sign-in the taskbar may be too busy to answer, and will not announce itself again. Adding
  /// also fails for an icon that is there already, so only the second step tells success.
  void add_to_taskbar() const {
    KillTimer(window_.handle(), kRetryTimer);
    notify(NIM_ADD);
    if (!notify(NIM_SETVERSION)) SetTimer(window_.handle(), kRetryTimer, kRetryMs, nullptr);
  }

  std::optional<LRESULT> on_message(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == taskbar_created_ || message == WM_TIMER) {
      add_to_taskbar();
    } else if (message != kIconEvent) {
      return std::nullopt;
    } else if (LOWORD(lparam) == WM_CONTEXTMENU) {
      run_menu(GET_X_LPARAM(wparam), GET_Y_LPARAM(wparam));
    } else if (const auto click = click_of(LOWORD(lparam))) {
      options_.on_click(*click);
    }
    return 0;
  }

  void run_menu(int x, int y) {
    // Without the foreground before and a message after, a click elsewhere does not close a menu.
    SetForegroundWindow(window_.handle());
    const int command = TrackPopupMenuEx(menu_.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y,
                                         window_.handle(), nullptr);
    PostMessageW(window_.handle(), WM_NULL, 0, 0);
    if (command > 0) options_.on_menu_item(options_.menu[static_cast<size_t>(command - 1)].id);
  }

  const UINT taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
  TrayOptions options_;
  Owned<HMENU, DestroyMenu> menu_;
  Icon icon_;
  NativeWindow window_;
};

}  // namespace

Result<std::unique_ptr<Tray>> create_tray(TrayOptions options) {
  auto tray = std::make_unique<NotificationIcon>(std::move(options));
  TRY(tray->create());
  return tray;
}

}  // namespace orlint::platform
