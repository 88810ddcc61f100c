#pragma once

#include <memory>
#include <string>
#include <vector>

namespace orlint::test {

/// A loopback server that answers with any bytes it is given, however wrong they are.
class HttpServer {
 public:
  enum class Then { close, stall };

  HttpServer();
  ~HttpServer();

  /// From now on `target` is answered with `response`. Gives its URL.
  std::string answer(const std::string& target, std::string response, Then then = Then::close);
  /// `answer` with a proper "200 OK".
  std::string serve(const std::string& target, const std::string& body);
  int request_count() const;
  /// The head of each request so far, its request line first, as it arrived.
  std::vector<std::string> request_heads() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

/// A whole response; `headers` are lines that each end in "\r\n".
std::string http_response(const std::string& status, const std::string& body,
                          const std::string& headers = "");

}  // namespace orlint::test
