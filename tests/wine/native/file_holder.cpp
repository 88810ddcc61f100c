// Holds files open as a program may, sharing their reading and writing but not their deletion. Each
// line of its input names a file, and is answered with "held" or with the system's refusal. At the
// end of its input it lets them all go.

#include <iostream>
#include <vector>

#include "platform/files.h"
#include "platform/windows/win32.h"

int main() {
  using namespace orlint::platform;
  std::vector<Handle> held;
  for (std::string line; std::getline(std::cin, line);) {
    const auto file = local_path(line);
    held.emplace_back(
        valid_or_null(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr)));
    std::cout << (held.back() ? "held" : error_text(GetLastError())) << '\n' << std::flush;
  }
}
