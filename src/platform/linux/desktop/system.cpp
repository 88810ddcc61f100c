#include "platform/desktop.h"
#include "platform/linux/desktop/gobject.h"

namespace orlint::platform {
namespace {

Path login_entry(const std::string& name) {
  return Path(g_get_user_config_dir()) / "autostart" / (name + ".desktop");
}

/// `program` as the one word of a desktop entry's command line.
std::string command_line(const Path& program) {
  std::string quoted = "\"";
  for (const char letter : program.native()) {
    if (std::string_view("\"`$\\").contains(letter)) quoted += '\\';
    if (letter == '%') quoted += '%';
    quoted += letter;
  }
  return quoted + '"';
}

}  // namespace

Result<void> open_url(const std::string& url) {
  g_autoptr(GError) error = nullptr;
  if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) return failure(error);
  return {};
}

Result<void> open_path(const Path& path) {
  const Object<GFile> file(g_file_new_for_path(path.c_str()));
  return open_url(take_text(g_file_get_uri(file.get())));
}

Result<bool> starts_at_login(const std::string& name) {
  return path_exists(login_entry(name));
}

Result<void> set_start_at_login(const std::string& name, bool enabled) {
  if (!enabled) return remove_file(login_entry(name));
  const auto program = TRY(program_path());
  g_autoptr(GKeyFile) entry = g_key_file_new();
  const auto set = [&](const char* key, const std::string& value) {
    g_key_file_set_string(entry, G_KEY_FILE_DESKTOP_GROUP, key, value.c_str());
  };
  set(G_KEY_FILE_DESKTOP_KEY_TYPE, G_KEY_FILE_DESKTOP_TYPE_APPLICATION);
  set(G_KEY_FILE_DESKTOP_KEY_NAME, name);
  set(G_KEY_FILE_DESKTOP_KEY_EXEC, command_line(program));
  return write_file(login_entry(name), take_text(g_key_file_to_data(entry, nullptr, nullptr)));
}

}  // namespace orlint::platform
