#include "platform/windows/desktop/native_window.h"

#include "base/identity.h"

namespace orlint::platform {

NativeWindow::~NativeWindow() {
  if (!handle_) return;
  SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
  DestroyWindow(handle_);
}

std::wstring NativeWindow::class_name(std::string_view role) {
  return to_utf16(kAppIdentifier) + L"." + to_utf16(role);
}

Result<void> NativeWindow::create(std::string_view role, DWORD style, Procedure procedure,
                                  std::optional<COLORREF> background) {
  const auto name = class_name(role);
  // The class owns its brush, and the system deletes it with the class.
  const HBRUSH brush = background ? CreateSolidBrush(*background) : GetSysColorBrush(COLOR_WINDOW);
  const WNDCLASSW window_class{.lpfnWndProc = dispatch,
                               .hInstance = GetModuleHandleW(nullptr),
                               .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                               .hbrBackground = brush,
                               .lpszClassName = name.c_str()};
  if (!RegisterClassW(&window_class)) {
    const DWORD error = GetLastError();
    if (background) DeleteObject(brush);
    if (error != ERROR_CLASS_ALREADY_EXISTS) return fail(error_text(error));
  }
  handle_ = CreateWindowW(name.c_str(), L"", style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, nullptr, nullptr, window_class.hInstance, nullptr);
  if (!handle_) return last_error();
  procedure_ = std::move(procedure);
  SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  return {};
}

void NativeWindow::admit(UINT message) const {
  ChangeWindowMessageFilterEx(handle_, message, MSGFLT_ALLOW, nullptr);
}

LRESULT CALLBACK NativeWindow::dispatch(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  if (auto* window = reinterpret_cast<NativeWindow*>(GetWindowLongPtrW(handle, GWLP_USERDATA))) {
    if (const auto answer = window->procedure_(message, wparam, lparam)) return *answer;
  }
  // Only the owner ends a window. Alt+F4 can reach even a hidden one, as after the tray's menu.
  if (message == WM_CLOSE) return 0;
  return DefWindowProcW(handle, message, wparam, lparam);
}

}  // namespace orlint::platform
