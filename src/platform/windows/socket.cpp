#include "platform/socket.h"

#include <winsock2.h>

namespace orlint::platform {

void reserve_listening_socket(std::intptr_t socket) {
  const BOOL on = TRUE;
  SetHandleInformation(reinterpret_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0);
  setsockopt(static_cast<SOCKET>(socket), SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
             reinterpret_cast<const char*>(&on), sizeof on);
}

}  // namespace orlint::platform
