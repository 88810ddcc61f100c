#pragma once

#include <boost/json.hpp>
#include <functional>
#include <string_view>

// The stand-in's line to the test that plays the page: one JSON object a line, over loopback.
namespace orlint::test {

/// Connects to the port in ORLINT_TEST_PAGE_PORT, once; false if there is no such variable.
/// `on_order` then gets what the test sends, from the calling thread's message loop.
bool connect_to_test(std::function<void(const boost::json::object&)> on_order);

void send_to_test(const boost::json::object& message);

/// Tells the test that `what` happened.
void report(std::string_view what, const auto& value) {
  send_to_test({{"what", what}, {"value", value}});
}

}  // namespace orlint::test
