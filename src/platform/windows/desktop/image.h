#pragma once

#include "platform/desktop.h"
#include "platform/windows/win32.h"

namespace orlint::platform {

using Icon = Owned<HICON, DestroyIcon>;

/// `image` scaled to a square icon of `size` pixels.
Result<Icon> make_icon(const Image& image, int size);

}  // namespace orlint::platform
