#pragma once

namespace orlint {

/// The program's life, from start-up to the end of the process.
[[noreturn]] void app_main();

}  // namespace orlint
