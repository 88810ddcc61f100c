#pragma once

#include "platform/desktop.h"
#include "platform/windows/win32.h"

namespace orlint::platform {

/// A page as its window sees it. WebView2 notices nothing that happens to the window by itself.
class HostedPage : public Page {
 public:
  /// Takes on the window's size, place and visibility.
  virtual void follow_window() = 0;
  virtual void take_focus() = 0;
};

/// Starts a WebView2 page in `window`, from the event loop, which shows `background` wherever the
/// page has not painted. The caller is its only lasting owner.
std::shared_ptr<HostedPage> open_webview_page(HWND window, PageOptions options,
                                              PageHandlers handlers, Colour background);

}  // namespace orlint::platform
