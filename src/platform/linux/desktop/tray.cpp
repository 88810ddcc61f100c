// GtkStatusIcon is deprecated, but its successors do not report a left click.
#define GDK_DISABLE_DEPRECATION_WARNINGS

#include "platform/desktop.h"
#include "platform/linux/desktop/image.h"

namespace orlint::platform {
namespace {

std::optional<TrayClick> click_of(const GdkEventButton& event) {
  if (event.type != GDK_BUTTON_PRESS && event.type != GDK_BUTTON_RELEASE) return std::nullopt;
  const auto state = event.type == GDK_BUTTON_PRESS ? ButtonState::down : ButtonState::up;
  switch (event.button) {
    case GDK_BUTTON_PRIMARY:
      return TrayClick{MouseButton::left, state};
    case GDK_BUTTON_MIDDLE:
      return TrayClick{MouseButton::middle, state};
    case GDK_BUTTON_SECONDARY:
      return TrayClick{MouseButton::right, state};
    default:
      return std::nullopt;
  }
}

Widget build_menu(const TrayOptions& options) {
  Widget menu(gtk_menu_new());
  for (const auto& item : options.menu) {
    auto* entry = gtk_menu_item_new_with_label(item.text.c_str());
    connect(entry, "activate",
            [chosen = options.on_menu_item, id = item.id](GtkMenuItem*) { chosen(id); });
    gtk_menu_shell_append(GTK_MENU_SHELL(menu.get()), entry);
    gtk_widget_show(entry);
  }
  return menu;
}

class StatusIconTray final : public Tray {
 public:
  StatusIconTray(const TrayOptions& options, GdkPixbuf* image)
      : menu_(build_menu(options)), icon_(gtk_status_icon_new_from_pixbuf(image)) {
    gtk_status_icon_set_title(icon_.get(), options.tooltip.c_str());
    gtk_status_icon_set_tooltip_text(icon_.get(), options.tooltip.c_str());
    for (const auto* signal : {"button-press-event", "button-release-event"}) {
      connect(icon_.get(), signal,
              [on_click = options.on_click](GtkStatusIcon*, GdkEventButton* event) -> gboolean {
                if (const auto click = click_of(*event)) on_click(*click);
                return GDK_EVENT_PROPAGATE;
              });
    }
    connect(icon_.get(), "popup-menu", [this](GtkStatusIcon* icon, guint button, guint time) {
      gtk_menu_popup(GTK_MENU(menu_.get()), nullptr, nullptr, gtk_status_icon_position_menu, icon,
                     button, time);
    });
  }

 private:
  Widget menu_;
  Object<GtkStatusIcon> icon_;
};

}  // namespace

Result<std::unique_ptr<Tray>> create_tray(TrayOptions options) {
  const auto image = TRY(to_icon(options.image));
  return std::make_unique<StatusIconTray>(options, image.get());
}

}  // namespace orlint::platform
