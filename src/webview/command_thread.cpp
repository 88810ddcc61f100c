#include "webview/command_thread.h"

namespace orlint::webview {

void CommandThread::submit(std::function<void()> job) {
  const std::scoped_lock lock(mutex_);
  jobs_.push(std::move(job));
  arrived_.notify_one();
}

void CommandThread::work(const std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  while (arrived_.wait(lock, stop, [this] { return !jobs_.empty(); }) && !stop.stop_requested()) {
    const auto job = std::move(jobs_.front());
    jobs_.pop();
    lock.unlock();
    job();
    lock.lock();
  }
}

}  // namespace orlint::webview
