#pragma once

#include <webkit2/webkit2.h>

namespace orlint::platform {

/// A floating web view. It has a file to itself so that the tests' launcher can link one in its
/// place that WebDriver may control, and the real launcher carries no such thing.
WebKitWebView* new_web_view(WebKitWebContext* context);

}  // namespace orlint::platform
