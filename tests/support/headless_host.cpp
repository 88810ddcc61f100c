// orlint-headless [--bridge]
//
// The real commands without a window, for tests and benchmarks: one call a line on standard input,
// and one answer or event a line on standard output. It ends with its input.
#include <cstdlib>
#include <iostream>
#include <span>
#include <thread>

#include "bridge/server.h"
#include "shell/command_table.h"

namespace orlint {
namespace {

void print_line(const std::string& line) {
  std::cout << line << std::endl;
}

void answer(const AppHandle& app, const std::string& line) {
  Call call;
  const auto read = read_call(line, call);
  const auto outcome =
      read ? invoke_handler(app, call.command, call.arguments) : fail(read.error());
  print_line(outcome_message(call.id, outcome));
}

int run_headless(std::span<char*> options) {
  const AppHandle app{
      .emit = [](auto event, const auto& payload) { print_line(event_message(event, payload)); },
      .exit = std::_Exit};
  for (const std::string_view option : options) {
    if (option != "--bridge") {
      std::cerr << "usage: orlint-headless [--bridge]\n";
      return 2;
    }
  }
  std::jthread bridge;
  if (!options.empty()) bridge = std::jthread([&app] { run_bridge_server(app); });
  for (std::string line; std::getline(std::cin, line);) {
    if (!line.empty()) answer(app, line);
  }
  QUITTING = true;
  return 0;
}

}  // namespace
}  // namespace orlint

int main(int count, char** arguments) {
  std::ios::sync_with_stdio(false);
  return orlint::run_headless({arguments + 1, arguments + count});
}
