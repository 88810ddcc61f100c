#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>

#include "base/result.h"

// What all callers of GLib and GTK share.
namespace orlint::platform {

struct Unreference {
  void operator()(gpointer object) const { g_object_unref(object); }
};

/// The owner of one reference to a GObject.
template <class T>
using Object = std::unique_ptr<T, Unreference>;

struct DestroyWidget {
  void operator()(GtkWidget* widget) const { gtk_widget_destroy(widget); }
};

/// The owner of a widget that has no parent to destroy it.
using Widget = std::unique_ptr<GtkWidget, DestroyWidget>;

/// Copies a text that GLib has handed over, and frees it.
inline std::string take_text(gchar* text) {
  const std::unique_ptr<gchar, decltype(&g_free)> owner(text, g_free);
  return text ? text : "";
}

inline std::unexpected<std::string> failure(const GError* error) {
  return fail(error ? error->message : "unknown error");
}

namespace detail {
template <class Answer, class Sender, class... Arguments>
void connect(gpointer sender, const char* signal,
             std::function<Answer(Sender*, Arguments...)> handler) {
  using Handler = decltype(handler);
  const auto call = +[](Sender* from, Arguments... arguments, gpointer data) -> Answer {
    return (*static_cast<Handler*>(data))(from, arguments...);
  };
  const auto release = +[](gpointer data, GClosure*) { delete static_cast<Handler*>(data); };
  g_signal_connect_data(sender, signal, G_CALLBACK(call), new Handler(std::move(handler)), release,
                        GConnectFlags{});
}
}  // namespace detail

/// Connects a lambda for the life of `sender`. It takes the signal's parameters, without user data.
void connect(gpointer sender, const char* signal, auto handler) {
  detail::connect(sender, signal, std::function(std::move(handler)));
}

}  // namespace orlint::platform
