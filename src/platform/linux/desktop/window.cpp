#include <gdk/gdkx.h>

#include "platform/desktop.h"
#include "platform/linux/desktop/dialogs.h"
#include "platform/linux/desktop/image.h"
#include "platform/linux/desktop/page.h"

namespace orlint::platform {
namespace {

/// Paints the window's background, which shows until its page has drawn.
void paint_background(GtkWidget* widget, Colour colour) {
  const auto rule = "window { background-color: rgb(" + std::to_string(colour.red) + ", " +
                    std::to_string(colour.green) + ", " + std::to_string(colour.blue) + "); }";
  const Object<GtkCssProvider> style(gtk_css_provider_new());
  gtk_css_provider_load_from_data(style.get(), rule.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget),
                                 GTK_STYLE_PROVIDER(style.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

class TopLevelWindow final : public Window {
 public:
  TopLevelWindow(const WindowOptions& options, std::function<void()> on_close_request)
      : background_(options.background), widget_(gtk_window_new(GTK_WINDOW_TOPLEVEL)) {
    gtk_window_set_title(window(), options.title.c_str());
    paint_background(widget_.get(), background_);
    gtk_window_set_default_size(window(), options.width, options.height);
    GdkGeometry limits{.min_width = options.min_width, .min_height = options.min_height};
    gtk_window_set_geometry_hints(window(), nullptr, &limits, GDK_HINT_MIN_SIZE);
    if (options.center) gtk_window_set_position(window(), GTK_WIN_POS_CENTER);
    // A modal dialog blocks the input of its whole group, and the tray is in the default one.
    const Object<GtkWindowGroup> group(gtk_window_group_new());
    gtk_window_group_add_window(group.get(), window());
    connect(window(), "delete-event",
            [requested = std::move(on_close_request)](GtkWidget*, GdkEvent*) -> gboolean {
              requested();
              return GDK_EVENT_STOP;
            });
    gtk_widget_show(widget_.get());
  }

  void show() override { gtk_widget_show(widget_.get()); }

  void hide() override {
    // Asking for the present position makes the window come back there.
    int x = 0;
    int y = 0;
    gtk_window_get_position(window(), &x, &y);
    gtk_widget_hide(widget_.get());
    gtk_window_move(window(), x, y);
  }

  void unminimize() override { gtk_window_deiconify(window()); }

  void focus() override {
    // A window manager refuses the focus to a request that is older than the user's last input.
    auto* surface = gtk_widget_get_window(widget_.get());
    gtk_window_present_with_time(window(),
                                 GDK_IS_X11_WINDOW(surface) ? gdk_x11_get_server_time(surface) : 0);
  }

  Result<void> set_icon(const Image& image) override {
    const auto icon = TRY(to_icon(image));
    gtk_window_set_icon(window(), icon.get());
    return {};
  }

  Page& open_page(PageOptions options, PageHandlers handlers) override {
    page_ = create_page(window(), options, std::move(handlers), background_);
    return *page_;
  }

  void show_message(MessageKind kind, std::string text, MessageAnswer answer) override {
    open_message_dialog(window(), kind, text, std::move(answer));
  }

  void pick_files(FileDialogOptions options, std::function<void(std::vector<Path>)> done) override {
    open_file_dialog(window(), options, std::move(done));
  }

 private:
  GtkWindow* window() const { return GTK_WINDOW(widget_.get()); }

  Colour background_;
  std::unique_ptr<Page> page_;  ///< Outlives the widgets, whose signals call it.
  Widget widget_;
};

}  // namespace

Result<std::unique_ptr<Window>> create_window(const WindowOptions& options,
                                              std::function<void()> on_close_request) {
  return std::make_unique<TopLevelWindow>(options, std::move(on_close_request));
}

}  // namespace orlint::platform
