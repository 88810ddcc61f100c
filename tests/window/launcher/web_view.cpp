#include "platform/linux/desktop/web_view.h"

#include "platform/linux/desktop/gobject.h"

namespace orlint::platform {

WebKitWebView* new_web_view(WebKitWebContext* context) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "is-controlled-by-automation", TRUE, nullptr));
  connect(context, "automation-started",
          [view](WebKitWebContext*, WebKitAutomationSession* session) {
            g_autoptr(WebKitApplicationInfo) info = webkit_application_info_new();
            webkit_automation_session_set_application_info(session, info);
            connect(session, "create-web-view", [view](WebKitAutomationSession*) { return view; });
          });
  return view;
}

}  // namespace orlint::platform
