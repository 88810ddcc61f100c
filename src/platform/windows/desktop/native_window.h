#pragma once

#include <functional>
#include <optional>

#include "platform/windows/win32.h"

namespace orlint::platform {

/// The owner of a Win32 window, whose messages go to a function.
class NativeWindow {
 public:
  /// Gives the answer to a message, or nothing to leave the message to the system.
  using Procedure = std::function<std::optional<LRESULT>(UINT message, WPARAM, LPARAM)>;

  NativeWindow() = default;
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;
  ~NativeWindow();

  /// The class of this application's window for `role`, by which other processes find it.
  static std::wstring class_name(std::string_view role);

  /// Creates the window, hidden and top-level. `procedure` hears nothing of its creation and its
  /// destruction, so it never meets a half-made owner. Where nothing paints, the window shows
  /// `background`, or the system's colour for windows.
  Result<void> create(std::string_view role, DWORD style, Procedure procedure,
                      std::optional<COLORREF> background = std::nullopt);

  /// Lets `message` in even when this process is elevated and its sender is not.
  void admit(UINT message) const;

  HWND handle() const { return handle_; }

 private:
  static LRESULT CALLBACK dispatch(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);

  HWND handle_ = nullptr;
  Procedure procedure_;
};

}  // namespace orlint::platform
