#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>

namespace orlint::webview {

/// Runs jobs away from the event loop, one at a time and in order of arrival. Its destruction waits
/// for the running job and drops the others.
class CommandThread {
 public:
  void submit(std::function<void()> job);

 private:
  void work(const std::stop_token& stop);

  std::mutex mutex_;
  std::condition_variable_any arrived_;
  std::queue<std::function<void()>> jobs_;
  std::jthread thread_{[this](const std::stop_token& stop) { work(stop); }};
};

}  // namespace orlint::webview
