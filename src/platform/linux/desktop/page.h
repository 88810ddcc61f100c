#pragma once

#include "platform/desktop.h"
#include "platform/linux/desktop/gobject.h"

namespace orlint::platform {

/// Fills `window` with a web view, which shows `background` wherever the page has not painted.
/// The page must outlive the window.
std::unique_ptr<Page> create_page(GtkWindow* window, const PageOptions& options,
                                  PageHandlers handlers, Colour background);

}  // namespace orlint::platform
