#include "platform/socket.h"

#include <fcntl.h>
#include <sys/socket.h>

namespace orlint::platform {

void reserve_listening_socket(std::intptr_t socket) {
  const int descriptor = static_cast<int>(socket);
  const int on = 1;
  fcntl(descriptor, F_SETFD, FD_CLOEXEC);
  setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
}

}  // namespace orlint::platform
