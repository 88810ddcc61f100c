#pragma once

#include <cstdint>

namespace orlint::platform {

/// Prepares a TCP socket, before it is bound, so that its port is this process's alone: no other
/// user may share it, no started program inherits it, and the next run can bind it at once.
void reserve_listening_socket(std::intptr_t socket);

}  // namespace orlint::platform
