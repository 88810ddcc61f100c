#include "platform/socket.h"

#include <windows.h>

namespace orlint::platform {

// Windows keeps other users off a bound port by itself. SO_EXCLUSIVEADDRUSE would also keep the
// next run off it, for as long as this one's closed connections linger.
void reserve_listening_socket(std::intptr_t socket) {
  SetHandleInformation(reinterpret_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0);
}

}  // namespace orlint::platform
