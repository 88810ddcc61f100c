#pragma once

#include "webview/application.h"

namespace orlint::webview {

/// Ends one call. Usable from any thread.
using Reply = std::function<void(const Outcome&)>;

/// Checks the grant of a plug-in call and runs it, on the event loop. `reply` is called once.
void invoke_plugin(Application& app, const Call& call, Reply reply);

}  // namespace orlint::webview
