#pragma once

#include "platform/desktop.h"
#include "platform/windows/desktop/webview2.h"

namespace orlint::platform {

/// `response` in WebView2's form.
Result<ComPtr<webview2::WebResourceResponse>> make_response(webview2::Environment& environment,
                                                            const ResourceResponse& response);

}  // namespace orlint::platform
