#include "bridge/server.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <deque>
#include <thread>

#include "bridge/log.h"
#include "bridge/request.h"
#include "platform/socket.h"

namespace orlint {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;

constexpr std::chrono::milliseconds kLongestWait(500);
/// The oldest connection makes room for a new one beyond this.
constexpr std::size_t kConnectionLimit = 64;

using Answerer = std::function<std::optional<std::string>(std::string_view received)>;

/// One request and its answer. It lives as long as one of its operations is pending.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, const Answerer& answer)
      : socket_(std::move(socket)), deadline_(socket_.get_executor()), answer_(answer) {}

  void start(std::chrono::milliseconds time_limit) {
    deadline_.expires_after(time_limit);
    deadline_.async_wait([self = shared_from_this()](error_code) { self->close(); });
    read();
  }

  void close() {
    error_code ignored;
    std::ignore = socket_.shutdown(tcp::socket::shutdown_both, ignored);
    std::ignore = socket_.close(ignored);
    deadline_.cancel();
  }

 private:
  void read() {
    socket_.async_read_some(asio::buffer(piece_),
                            [self = shared_from_this()](error_code error, std::size_t size) {
                              error ? self->close() : self->take({self->piece_.data(), size});
                            });
  }

  void take(std::string_view piece) {
    received_ += piece;
    response_ = answer_(received_);
    if (!response_) return read();
    asio::async_write(socket_, asio::buffer(*response_),
                      [self = shared_from_this()](error_code, std::size_t) { self->close(); });
  }

  tcp::socket socket_;
  asio::steady_timer deadline_;
  const Answerer& answer_;
  std::array<char, 8192> piece_{};
  std::string received_;
  std::optional<std::string> response_;
};

class Server {
 public:
  /// Throws if it cannot have the port.
  Server(const BridgeOptions& options, Answerer answer)
      : time_limit_(options.time_limit), answer_(std::move(answer)) {
    platform::reserve_listening_socket(static_cast<std::intptr_t>(acceptor_.native_handle()));
    acceptor_.bind({asio::ip::address_v4::loopback(), options.port});
    acceptor_.listen();
  }

  std::uint16_t port() const { return acceptor_.local_endpoint().port(); }

  void serve_for(std::chrono::milliseconds time) {
    if (!accepting_) accept();
    io_.run_for(time);
  }

 private:
  void accept() {
    accepting_ = true;
    acceptor_.async_accept([this](error_code error, tcp::socket socket) {
      // A failure is tried again only at the next `serve_for`, lest a lasting one spin.
      accepting_ = false;
      if (error) return;
      admit(std::move(socket));
      accept();
    });
  }

  void admit(tcp::socket socket) {
    std::erase_if(connections_, [](const auto& connection) { return connection.expired(); });
    if (connections_.size() == kConnectionLimit) {
      connections_.front().lock()->close();
      connections_.pop_front();
    }
    const auto connection = std::make_shared<Connection>(std::move(socket), answer_);
    connections_.push_back(connection);
    connection->start(time_limit_);
  }

  std::chrono::milliseconds time_limit_;
  Answerer answer_;
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> keep_waiting_{io_.get_executor()};
  tcp::acceptor acceptor_{io_, tcp::v4()};
  bool accepting_ = false;
  std::deque<std::weak_ptr<Connection>> connections_;
};

Result<void> serve(const AppHandle& app, const BridgeOptions& options) try {
  const auto paths = TRY(resolve_store_paths(app));
  const auto token = TRY(ensure_bridge_token(paths));
  Server server(options, std::bind_front(answer_bridge_request, paths, token));
  bridge_log("listening on http://" + bridge_address(server.port()));
  options.on_listening(server.port());
  while (!QUITTING) server.serve_for(kLongestWait);
  return {};
} catch (const boost::system::system_error& error) {
  return fail(error.code().message());
} catch (const std::exception& error) {
  return fail(error.what());
}

}  // namespace

void run_bridge_server(const AppHandle& app, const BridgeOptions& options) {
  const auto served = serve(app, options);
  bridge_log(served ? "stopped"
                    : "cannot serve on " + bridge_address(options.port) + ": " + served.error());
}

Result<void> spawn_bridge_server(AppHandle app) try {
  QUITTING = false;
  std::thread([handle = std::move(app)] { run_bridge_server(handle); }).detach();
  return {};
} catch (const std::system_error& error) {
  return fail(error.what());
}

}  // namespace orlint
