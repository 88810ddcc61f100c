#include "support/http_server.h"

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/write.hpp>
#include <map>
#include <mutex>
#include <thread>

namespace orlint::test {

namespace asio = boost::asio;
using asio::ip::tcp;

struct HttpServer::State {
  struct Script {
    std::string response = http_response("404 Not Found", "");
    Then then = Then::close;
  };

  void accept_next() {
    acceptor.async_accept([this](boost::system::error_code error, tcp::socket socket) {
      if (!error) respond(std::move(socket));
      accept_next();
    });
  }

  void respond(tcp::socket socket) {
    boost::system::error_code hung_up;
    std::string head;
    asio::read_until(socket, asio::dynamic_buffer(head), "\r\n\r\n", hung_up);
    if (hung_up) return;
    ++requests;
    const auto start = head.find(' ') + 1;
    const std::scoped_lock lock(mutex);
    heads.push_back(head.substr(0, head.find("\r\n\r\n")));
    const auto& script = scripts[head.substr(start, head.find(' ', start) - start)];
    asio::write(socket, asio::buffer(script.response), hung_up);
    if (script.then == Then::stall) stalled.push_back(std::move(socket));
  }

  asio::io_context loop;
  tcp::acceptor acceptor{loop, {asio::ip::address_v4::loopback(), 0}};
  const std::string origin = "http://127.0.0.1:" + std::to_string(acceptor.local_endpoint().port());
  std::mutex mutex;
  std::map<std::string, Script> scripts;
  std::vector<tcp::socket> stalled;
  std::vector<std::string> heads;
  std::atomic<int> requests = 0;
  std::jthread thread;
};

HttpServer::HttpServer() : state_(std::make_unique<State>()) {
  state_->accept_next();
  state_->thread = std::jthread([&loop = state_->loop] { loop.run(); });
}

HttpServer::~HttpServer() {
  state_->loop.stop();
}

std::string HttpServer::answer(const std::string& target, std::string response, Then then) {
  const std::scoped_lock lock(state_->mutex);
  state_->scripts[target] = {std::move(response), then};
  return state_->origin + target;
}

std::string HttpServer::serve(const std::string& target, const std::string& body) {
  return answer(target, http_response("200 OK", body));
}

int HttpServer::request_count() const {
  return state_->requests;
}

std::vector<std::string> HttpServer::request_heads() const {
  const std::scoped_lock lock(state_->mutex);
  return state_->heads;
}

std::string http_response(const std::string& status, const std::string& body,
                          const std::string& headers) {
  return "HTTP/1.1 " + status +
         "\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
         headers + "\r\n" + body;
}

}  // namespace orlint::test
