#include "platform/windows/desktop/event_loop.h"

#include <deque>
#include <mutex>

#include "platform/desktop.h"
#include "platform/windows/desktop/native_window.h"

namespace orlint::platform {
namespace {

constexpr UINT kRunTask = WM_APP;

/// Tasks are announced to a window, not to the thread: the loops that the system runs for dialogs,
/// menus and dragging dispatch the first kind of message and drop the second.
class EventLoop {
 public:
  Result<void> start() {
    TRY(window_.create("events", WS_POPUP, std::bind_front(&EventLoop::on_message, this)));
    const std::scoped_lock lock(mutex_);
    started_ = true;
    announce_next_task();
    return {};
  }

  void post(std::function<void()> task) {
    const std::scoped_lock lock(mutex_);
    tasks_.push_back(std::move(task));
    announce_next_task();
  }

  void stop() {
    stopped_ = true;
    EndMenu();
    PostQuitMessage(0);
  }

  bool stopped() const { return stopped_; }

 private:
  std::optional<LRESULT> on_message(UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
      case kRunTask:
        if (const auto task = take_task(); task && !stopped_) task();
        return 0;
      case WM_ENDSESSION:  // The user signs out, or the installer needs the program's file.
        if (wparam) stop();
        return 0;
      default:
        return std::nullopt;
    }
  }

  /// The next task is announced before this one runs, since this one may stay in a dialog.
  std::function<void()> take_task() {
    const std::scoped_lock lock(mutex_);
    announced_ = false;
    if (tasks_.empty()) return nullptr;
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    announce_next_task();
    return task;
  }

  /// One message at a time, as a thread's queue holds only so many.
  void announce_next_task() {
    if (!started_ || announced_ || tasks_.empty()) return;
    announced_ = PostMessageW(window_.handle(), kRunTask, 0, 0);
  }

  NativeWindow window_;
  bool stopped_ = false;

  std::mutex mutex_;  ///< Guards the rest.
  std::deque<std::function<void()>> tasks_;
  bool started_ = false;
  bool announced_ = false;
};

EventLoop& event_loop() {
  static EventLoop loop;
  return loop;
}

}  // namespace

Result<void> start_desktop() {
  static const ComApartment apartment;
  return event_loop().start();
}

void run_event_loop() {
  MSG message;
  while (!event_loop_stopped() && GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void stop_event_loop() {
  event_loop().stop();
}

bool event_loop_stopped() {
  return event_loop().stopped();
}

void post_to_event_loop(std::function<void()> task) {
  event_loop().post(std::move(task));
}

}  // namespace orlint::platform
