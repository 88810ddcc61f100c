#include "platform/linux/desktop/web_view.h"

namespace orlint::platform {

WebKitWebView* new_web_view(WebKitWebContext* context) {
  return WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
}

}  // namespace orlint::platform
