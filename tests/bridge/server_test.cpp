#include "bridge/server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <thread>

#include "bridge/request.h"
#include "support/fixture.h"

namespace orlint::test {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::StartsWith;

std::string head(const std::string& target, const std::string& token,
                 const std::string& more = "") {
  return "POST " + target + " HTTP/1.1\r\nx-orlint-bridge-token: " + token + "\r\n" + more + "\r\n";
}

class BridgeTest : public LauncherTest {
 protected:
  ~BridgeTest() override { QUITTING = true; }

  /// The status code of the answer, which must carry a JSON error; 0 for none yet.
  int status_of(const std::string& received) {
    const auto answer = answer_bridge_request(paths_, "secret", received);
    if (!answer) return 0;
    EXPECT_THAT(*answer, HasSubstr("\r\n\r\n{\"error\":\""));
    return std::stoi(answer->substr(std::string_view("HTTP/1.1 ").size()));
  }

  void start(std::chrono::milliseconds time_limit) {
    QUITTING = false;
    const auto listening = [this](std::uint16_t port) { port_ = port; };
    thread_ = std::jthread(run_bridge_server, app_, BridgeOptions{0, time_limit, listening});
    ASSERT_TRUE(eventually([this] { return port_ != 0; }));
  }

  tcp::socket send(const std::string& bytes) {
    tcp::socket socket(io_);
    socket.connect({asio::ip::address_v4::loopback(), port_});
    boost::system::error_code hung_up;
    asio::write(socket, asio::buffer(bytes), hung_up);
    return socket;
  }

  /// All that arrives until the bridge hangs up.
  static std::string receive(tcp::socket socket) {
    std::string answer;
    boost::system::error_code hung_up;
    asio::read(socket, asio::dynamic_buffer(answer), hung_up);
    return answer;
  }

  asio::io_context io_;
  std::atomic<std::uint16_t> port_ = 0;
  std::jthread thread_;
};

TEST_F(BridgeTest, AnswersEachKindOfRequest) {
  const std::string chunked = "Transfer-Encoding: chunked\r\n";
  for (const auto& [received, status] : std::vector<std::pair<std::string, int>>{
           {"GET /other HTTP/1.1\r\n\r\n", 401},
           {head("/other", ""), 401},
           {head("/other", "secre"), 401},
           {head("/other", "secreT"), 401},
           {head("/other", "secrets"), 401},
           {head("/other", "secret"), 404},
           {head("/roamnestx", "secret"), 404},
           {head("/", "secret", "Content-Length: 2\r\n") + "{", 0},
           {head("/", "secret", "Content-Length: 2\r\n") + "{}", 404},
           {head("/", "secret", chunked) + "2\r\n{}\r\n0\r\n\r\n", 404},
           {head("/", "secret", chunked) + "zz\r\n", 400},
           {head("/", "secret", "Content-Length: -1\r\n"), 400},
           {head("/", "secret", "Content-Length: 99999999\r\n"), 413},
           {head("/", "secret", chunked) + std::string(kBridgeRequestLimit, '0'), 413},
           {"GET /" + std::string(kBridgeRequestLimit / 2, 'a'), 413},
           {"GET / HTTP/1.1\r\nHost", 0},
           {"\x16\x03\x01\r\n\r\n", 400}}) {
    EXPECT_EQ(status_of(received), status) << received.substr(0, 100);
  }
}

TEST_F(BridgeTest, FriendsRoutesReadTheCloudSignInEachTime) {
  const auto request = head("/roamnest/friends", "secret");
  const auto session = cloud_session_path(paths_);
  EXPECT_EQ(status_of(request), 401);
  must(save_cloud_session(session, {.access_token = "jwt"}));
  EXPECT_EQ(status_of(request), 501);
  must(save_cloud_session(session, {.access_token = " "}));
  EXPECT_EQ(status_of(request), 401);
  must(platform::write_file(session, "{"));
  EXPECT_EQ(status_of(request), 401);
}

TEST_F(BridgeTest, AnEnvironmentCopyFarTooLargeIsReplacedAndTheRequestAnswered) {
  const auto settings = must(platform::program_path()).parent_path() / "roamnest.env";
  const auto copy = paths_.root / "roamnest.env";
  must(platform::write_file(settings, "KEY=value"));
  const std::shared_ptr<void> remove_settings(
      nullptr, [&](void*) { ignore_failure(platform::remove_file(settings)); });
  must(platform::write_file(copy, "KEY=old"));
  // Sparse, and far larger than the memory.
  resize_sparsely(copy, std::uint64_t{1} << 40);
  EXPECT_EQ(status_of(head("/roamnest/friends", "secret")), 401);
  EXPECT_EQ(contents(copy), "KEY=value");

  resize_sparsely(settings, kLargestRecord + 1);
  EXPECT_EQ(status_of(head("/roamnest/friends", "secret")), 401);
  EXPECT_EQ(contents(copy), "KEY=value");
}

TEST_F(BridgeTest, BadClientsDoNotStopTheNextOne) {
  start(1h);
  const auto request = head("/", must(ensure_bridge_token(paths_)));
  must(platform::remove_tree(paths_.root));
  std::vector<tcp::socket> silent;
  while (silent.size() < 100) silent.push_back(send(""));
  auto slow = send(request.substr(0, 20));
  send("GET / HT");
  receive(send("GET /" + std::string(1'000'000, 'a')));

  EXPECT_THAT(receive(send(request)), StartsWith("HTTP/1.1 404"));
  asio::write(slow, asio::buffer(request.substr(20)));
  EXPECT_THAT(receive(std::move(slow)), StartsWith("HTTP/1.1 404"));
  EXPECT_EQ(receive(std::move(silent.front())), "");
}

TEST_F(BridgeTest, DropsASlowClientAndStopsWhenQuitting) {
  testing::internal::CaptureStderr();
  start(50ms);
  EXPECT_EQ(receive(send("GET / HT")), "");
  run_bridge_server(app_, {.port = port_});
  QUITTING = true;
  thread_.join();
  const auto log = testing::internal::GetCapturedStderr();
  EXPECT_THAT(log, HasSubstr("[orlint-bridge] cannot serve on 127.0.0.1:"));
  EXPECT_THAT(log, HasSubstr("[orlint-bridge] stopped"));
}

}  // namespace
}  // namespace orlint::test
