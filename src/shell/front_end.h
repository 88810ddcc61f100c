#pragma once

#include <string_view>

namespace orlint {

/// The built front end, as `webview::AssetTable` reads it. The tests' launcher links another
/// definition, which takes the page that a test has built.
std::string_view front_end_assets();

}  // namespace orlint
