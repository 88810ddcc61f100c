#pragma once

#include "webview/application.h"

// How the launcher lives on the desktop: closing its window only hides it, and the tray, a second
// launch and a deep link bring it back.
namespace orlint {

/// Gives the window its icon, starts the bridge, listens for deep links and builds the tray.
Result<void> setup(webview::Application& app);

/// The one window event that matters: the user's request to close it.
void on_window_event(platform::Window& window);

void on_second_instance(webview::Application& app, const platform::Launch& launch);

}  // namespace orlint
