#pragma once

#include "platform/desktop.h"
#include "platform/linux/desktop/gobject.h"

namespace orlint::platform {

/// `image` as a square icon, of a size that the desktop can scale further.
Result<Object<GdkPixbuf>> to_icon(const Image& image);

}  // namespace orlint::platform
