// Usage: orlint-bare-window WIDTH HEIGHT HTML
// The least that a program can do to show a page: the baseline of the launcher's start.
#include <webkit2/webkit2.h>

#include <string>

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  gtk_init(nullptr, nullptr);
  auto* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), std::stoi(argv[1]), std::stoi(argv[2]));
  auto* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), argv[3], nullptr);
  gtk_widget_show_all(window);
  gtk_main();
}
