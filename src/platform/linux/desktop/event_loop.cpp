#include "base/identity.h"
#include "platform/desktop.h"
#include "platform/linux/desktop/gobject.h"

namespace orlint::platform {

Result<void> start_desktop() {
  g_set_prgname(std::string(kAppIdentifier).c_str());
  // The user's locale must not change how the rest of the program reads and writes text.
  gtk_disable_setlocale();
  if (!gtk_init_check(nullptr, nullptr)) return fail("cannot open the display");
  return {};
}

void run_event_loop() {
  gtk_main();
}

void stop_event_loop() {
  gtk_main_quit();
}

void post_to_event_loop(std::function<void()> task) {
  using Task = decltype(task);
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer posted) -> gboolean {
        (*static_cast<Task*>(posted))();
        return G_SOURCE_REMOVE;
      },
      new Task(std::move(task)), [](gpointer posted) { delete static_cast<Task*>(posted); });
}

}  // namespace orlint::platform
