#include "platform/linux/desktop/dialogs.h"

namespace orlint::platform {
namespace {

GtkWidget* new_message_dialog(GtkWindow* parent, const char* title, GtkMessageType type,
                              GtkButtonsType buttons, const std::string& text) {
  auto* dialog =
      gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, type, buttons, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title);
  return dialog;
}

/// Shows `dialog`, and destroys it once `closed` has been told whether the user chose OK.
void present(GtkWidget* dialog, MessageAnswer closed) {
  connect(dialog, "response", [closed = std::move(closed)](GtkDialog* sender, gint response) {
    const Widget owner(GTK_WIDGET(sender));
    closed(response == GTK_RESPONSE_OK);
  });
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_window_present(GTK_WINDOW(dialog));
}

/// "exe" gives "*.[eE][xX][eE]".
std::string name_pattern(const std::string& extension) {
  if (extension == "*") return extension;
  std::string pattern = "*.";
  for (const char letter : extension) {
    pattern += {'[', g_ascii_tolower(letter), g_ascii_toupper(letter), ']'};
  }
  return pattern;
}

void add_filter(GtkFileChooser* chooser, const FileFilter& filter) {
  auto* added = gtk_file_filter_new();
  gtk_file_filter_set_name(added, filter.name.c_str());
  for (const auto& extension : filter.extensions) {
    gtk_file_filter_add_pattern(added, name_pattern(extension).c_str());
  }
  gtk_file_chooser_add_filter(chooser, added);
}

std::vector<Path> chosen_paths(GtkFileChooser* chooser) {
  std::vector<Path> paths;
  g_autoptr(GSList) names = gtk_file_chooser_get_filenames(chooser);
  for (const auto* name = names; name; name = name->next) {
    paths.emplace_back(take_text(static_cast<gchar*>(name->data)));
  }
  return paths;
}

}  // namespace

void open_message_dialog(GtkWindow* parent, MessageKind kind, const std::string& text,
                         MessageAnswer answer) {
  const bool asks = kind == MessageKind::confirm;
  present(new_message_dialog(parent, gtk_window_get_title(parent),
                             asks ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO,
                             asks ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_OK, text),
          std::move(answer));
}

void open_file_dialog(GtkWindow* parent, const FileDialogOptions& options,
                      std::function<void(std::vector<Path>)> done) {
  auto* dialog = gtk_file_chooser_dialog_new(
      options.title.empty() ? "Open" : options.title.c_str(), parent,
      options.pick_folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN,
      "_Cancel", GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_OK, nullptr);
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_select_multiple(chooser, options.multiple);
  if (!options.start_folder.empty()) {
    gtk_file_chooser_set_current_folder(chooser, options.start_folder.c_str());
  }
  for (const auto& filter : options.filters) add_filter(chooser, filter);
  present(dialog, [chooser, done = std::move(done)](bool accepted) {
    done(accepted ? chosen_paths(chooser) : std::vector<Path>());
  });
}

void show_fatal_message(const std::string& title, const std::string& text) {
  const Widget dialog(
      new_message_dialog(nullptr, title.c_str(), GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, text));
  gtk_dialog_run(GTK_DIALOG(dialog.get()));
}

}  // namespace orlint::platform
