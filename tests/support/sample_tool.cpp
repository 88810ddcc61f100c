// A stand-in for one of the maker's tools: it runs until it is ended.
#include <chrono>
#include <thread>

int main() {
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}
