#pragma once

#include <string_view>

#include "platform/desktop.h"

namespace orlint {

/// The built front end, as `webview::AssetTable` reads it. The tests' launcher links another
/// definition, which takes the page that a test has built.
std::string_view front_end_assets();

/// In a development build, the origin of the front end's development server, whose page the window
/// shows in place of the built one; empty in every other build.
std::string_view front_end_server();

/// The canvas of the front end's default theme, "ink" (--ol-canvas in ui/src/look/styles/
/// themes.css), in sRGB: every frame before the page's stylesheet paints has it.
inline constexpr platform::Colour kFrontEndCanvas{.red = 5, .green = 8, .blue = 15};

}  // namespace orlint
