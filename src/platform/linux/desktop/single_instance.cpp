// The running copy is the one that holds an abstract socket named after the user and the data root.
// Taking the name is atomic, and the system frees it however the process ends. A later launch sends
// one packet, its working folder and arguments each ended by NUL, and gets one byte back.

#include <gio/gunixsocketaddress.h>
#include <unistd.h>

#include <thread>

#include "base/identity.h"
#include "platform/desktop.h"
#include "platform/linux/desktop/gobject.h"

namespace orlint::platform {
namespace {

constexpr std::size_t kPacketLimit = 64 * 1024;
constexpr guint kPatienceSeconds = 10;
constexpr int kAttempts = 100;
constexpr std::chrono::milliseconds kPause(20);

std::vector<std::string> split_at_nul(std::string_view bytes) {
  std::vector<std::string> texts;
  for (auto end = bytes.find('\0'); end != bytes.npos; end = bytes.find('\0')) {
    texts.emplace_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
  }
  return texts;
}

Result<Object<GSocketAddress>> instance_address() {
  const auto root = TRY(app_data_folder());
  const auto name = std::string(kAppIdentifier) + '.' + std::to_string(geteuid()) + '.' +
                    take_text(g_compute_checksum_for_string(G_CHECKSUM_SHA256, root.c_str(), -1));
  return Object<GSocketAddress>(
      g_unix_socket_address_new_with_type(name.c_str(), -1, G_UNIX_SOCKET_ADDRESS_ABSTRACT));
}

Result<Object<GSocket>> new_socket() {
  g_autoptr(GError) error = nullptr;
  Object<GSocket> socket(g_socket_new(G_SOCKET_FAMILY_UNIX, G_SOCKET_TYPE_SEQPACKET,
                                      G_SOCKET_PROTOCOL_DEFAULT, &error));
  if (!socket) return failure(error);
  return socket;
}

bool peer_is_this_user(GSocket* socket) {
  const Object<GCredentials> peer(g_socket_get_credentials(socket, nullptr));
  return peer && g_credentials_get_unix_user(peer.get(), nullptr) == geteuid();
}

std::optional<Launch> receive_launch(GSocket* socket) {
  if (!peer_is_this_user(socket)) return std::nullopt;
  g_socket_set_timeout(socket, kPatienceSeconds);
  std::string packet(kPacketLimit, '\0');
  const auto size = g_socket_receive(socket, packet.data(), packet.size(), nullptr, nullptr);
  if (size <= 0) return std::nullopt;
  packet.resize(static_cast<std::size_t>(size));
  const auto texts = split_at_nul(packet);
  if (texts.empty()) return std::nullopt;
  g_socket_send(socket, "", 1, nullptr, nullptr);
  return Launch{{texts.begin() + 1, texts.end()}, texts.front()};
}

Result<void> serve_launches(GSocket* socket, std::function<void(const Launch&)> on_launch) {
  g_autoptr(GError) error = nullptr;
  // Kept for the life of the process. It reads each packet on a thread other than the event loop's.
  static const Object<GSocketService> service(g_threaded_socket_service_new(1));
  if (!g_socket_listen(socket, &error) ||
      !g_socket_listener_add_socket(G_SOCKET_LISTENER(service.get()), socket, nullptr, &error)) {
    return failure(error);
  }
  connect(service.get(), "run",
          [on_launch = std::move(on_launch)](GSocketService*, GSocketConnection* connection,
                                             GObject*) -> gboolean {
            if (const auto launch = receive_launch(g_socket_connection_get_socket(connection))) {
              post_to_event_loop([on_launch, launch] { on_launch(*launch); });
            }
            return TRUE;
          });
  return {};
}

/// False when the holder of the name does not listen yet, or ended before it took the launch.
bool hand_over(GSocket* socket, GSocketAddress* address) {
  g_socket_set_timeout(socket, kPatienceSeconds);
  if (!g_socket_connect(socket, address, nullptr, nullptr) || !peer_is_this_user(socket)) {
    return false;
  }
  const auto launch = this_launch();
  auto packet = launch.working_folder + '\0';
  for (const auto& argument : launch.arguments) packet += argument + '\0';
  g_socket_send(socket, packet.data(), std::min(packet.size(), kPacketLimit), nullptr, nullptr);

  g_autoptr(GError) error = nullptr;
  char receipt = 0;
  // A copy that is slow to answer is still the running one, and finds the packet later.
  return g_socket_receive(socket, &receipt, 1, nullptr, &error) == 1 ||
         g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT);
}

}  // namespace

Launch this_launch() {
  return {split_at_nul(read_file("/proc/self/cmdline").value_or("")),
          take_text(g_get_current_dir())};
}

Result<Instance> claim_single_instance(std::function<void(const Launch&)> on_launch) {
  const auto address = TRY(instance_address());
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const auto socket = TRY(new_socket());
    if (g_socket_bind(socket.get(), address.get(), FALSE, nullptr)) {
      TRY(serve_launches(socket.get(), std::move(on_launch)));
      return Instance::first;
    }
    if (hand_over(socket.get(), address.get())) return Instance::handed_over;
    std::this_thread::sleep_for(kPause);
  }
  return fail("the running copy cannot be reached");
}

}  // namespace orlint::platform
