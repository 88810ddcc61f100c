#pragma once

namespace orlint::platform {

/// Whether `stop_event_loop` has been called, after which no task runs.
bool event_loop_stopped();

}  // namespace orlint::platform
