#include "bridge/request.h"

#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <sstream>

#include "base/json.h"
#include "bridge/friends_config.h"
#include "bridge/token.h"

namespace orlint {
namespace {

namespace http = boost::beast::http;
using Request = http::request<http::string_body>;

std::string error_answer(http::status status, std::string_view text) {
  http::response<http::string_body> response(status, 11, R"({"error":)" + quote_json(text) + '}');
  response.set(http::field::content_type, "application/json");
  response.set(http::field::access_control_allow_origin, "*");
  response.keep_alive(false);
  response.prepare_payload();
  return (std::ostringstream() << response).str();
}

/// Takes the same time wherever the two differ.
bool is_the_token(std::string_view given, std::string_view token) {
  if (token.empty() || given.size() != token.size()) return false;
  volatile int difference = 0;
  for (std::size_t i = 0; i < token.size(); ++i) difference = difference | (given[i] ^ token[i]);
  return difference == 0;
}

std::string route(const StorePaths& paths, std::string_view token, const Request& request) {
  if (!is_the_token(request[kBridgeTokenHeader], token)) {
    return error_answer(http::status::unauthorized, "Missing or wrong bridge token");
  }
  if (!request.target().starts_with("/roamnest/")) {
    return error_answer(http::status::not_found, "Not found");
  }
  if (!load_friends_config(paths).access_token) {
    return error_answer(http::status::unauthorized, "Not signed in to the cloud");
  }
  return error_answer(http::status::not_implemented, "The friends service is not available");
}

}  // namespace

std::optional<std::string> answer_bridge_request(const StorePaths& paths, std::string_view token,
                                                 std::string_view received) {
  http::request_parser<http::string_body> parser;
  parser.header_limit(kBridgeRequestLimit / 4);
  parser.body_limit(kBridgeRequestLimit);
  boost::beast::error_code error;
  for (auto rest = received; !rest.empty() && !error && !parser.is_done();) {
    rest.remove_prefix(parser.put(boost::asio::buffer(rest.data(), rest.size()), error));
  }
  if (received.size() > kBridgeRequestLimit || error == http::error::header_limit ||
      error == http::error::body_limit) {
    return error_answer(http::status::payload_too_large, "Request too large");
  }
  if (error && error != http::error::need_more) {
    return error_answer(http::status::bad_request, "Malformed request");
  }
  if (!parser.is_done()) return std::nullopt;
  return route(paths, token, parser.get());
}

}  // namespace orlint
