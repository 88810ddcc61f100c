#include "shell/run.h"

#include <pthread.h>

#include "shell/command_table.h"
#include "shell/fatal_stop.h"
#include "shell/front_end.h"
#include "shell/setup.h"

namespace orlint {
namespace {

constexpr std::size_t kContextStackSize = 8 * 1024 * 1024;

struct ContextJob {
  std::string_view asset_table;
  Result<webview::AppContext> context;
};

void* run_context_thread(void* argument) {
  auto& job = *static_cast<ContextJob*>(argument);
  pthread_setname_np(pthread_self(), "create context");
  try {
    job.context = webview::build_app_context(job.asset_table);
  } catch (const std::exception& error) {
    job.context = fail(error.what());
  }
  return nullptr;
}

/// Uses POSIX threads, which both targets have, because a `std::thread` takes no stack size.
webview::AppContext create_context() {
  ContextJob job{front_end_assets()};
  pthread_attr_t attributes;
  pthread_t thread;
  if (pthread_attr_init(&attributes) != 0 ||
      pthread_attr_setstacksize(&attributes, kContextStackSize) != 0 ||
      pthread_create(&thread, &attributes, run_context_thread, &job) != 0) {
    fatal_stop("unable to create thread with 8MiB stack");
  }
  pthread_attr_destroy(&attributes);
  pthread_join(thread, nullptr);
  auto context =
      or_stop("the generated application context failed during creation", std::move(job.context));
  context.page_server = front_end_server();
  context.canvas = kFrontEndCanvas;
  return context;
}

void on_setup_failure(const std::string& error) {
  fatal_stop("failed to set up the application: " + error);
}

[[noreturn]] void run() {
  webview::Application app(create_context(), {.setup = setup,
                                              .on_setup_failure = on_setup_failure,
                                              .on_close_request = on_window_event,
                                              .on_second_instance = on_second_instance,
                                              .invoke_handler = invoke_handler});
  const auto instance = or_stop("error while running Orlint Launcher", app.build());
  // Nothing is destroyed on the way out: a command or the bridge may still be using it.
  std::_Exit(instance == platform::Instance::first ? app.run() : 0);
}

}  // namespace

void app_main() {
  run();
}

}  // namespace orlint
