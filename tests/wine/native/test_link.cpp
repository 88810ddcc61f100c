#include "test_link.h"

#include <winsock2.h>

#include <string>
#include <thread>

#include "platform/process.h"

namespace orlint::test {
namespace {

SOCKET link = INVALID_SOCKET;
std::function<void(const boost::json::object&)> order_handler;

LRESULT CALLBACK take_order(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_APP) return DefWindowProcW(window, message, wparam, lparam);
  const std::unique_ptr<std::string> line(reinterpret_cast<std::string*>(lparam));
  order_handler(boost::json::parse(*line).as_object());
  return 0;
}

void read_orders(HWND window) {
  std::string line;
  for (char next = 0; recv(link, &next, 1, 0) == 1;) {
    line += next;
    if (next != '\n') continue;
    PostMessageW(window, WM_APP, 0,
                 reinterpret_cast<LPARAM>(new std::string(std::exchange(line, {}))));
  }
}

}  // namespace

bool connect_to_test(std::function<void(const boost::json::object&)> on_order) {
  if (link != INVALID_SOCKET) return true;
  const auto port = platform::environment_value("ORLINT_TEST_PAGE_PORT");
  WSADATA sockets;
  if (!port || WSAStartup(MAKEWORD(2, 2), &sockets) != 0) return false;
  link = WSASocketW(AF_INET, SOCK_STREAM, 0, nullptr, 0,
                    WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  sockaddr_in address{.sin_family = AF_INET,
                      .sin_port = htons(static_cast<u_short>(std::stoi(*port)))};
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(link, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return false;

  order_handler = std::move(on_order);
  const WNDCLASSW window_class{.lpfnWndProc = take_order, .lpszClassName = L"stand-in"};
  RegisterClassW(&window_class);
  const HWND window = CreateWindowW(window_class.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                    nullptr, nullptr, nullptr);
  std::thread(read_orders, window).detach();
  return true;
}

void send_to_test(const boost::json::object& message) {
  const auto line = boost::json::serialize(message) + '\n';
  send(link, line.data(), static_cast<int>(line.size()), 0);
}

}  // namespace orlint::test
