#include "webview/plugins.h"

#include <algorithm>

#include "base/command.h"

namespace orlint::webview {
namespace {

struct PluginCall {
  Application& app;
  /// A body that ends the call later takes this, and what the body returns then counts for nothing.
  Reply reply;
};

std::string app_version(PluginCall& call) {
  return call.app.context().config.version;
}

std::optional<std::vector<std::string>> current_deep_link(PluginCall& call) {
  return call.app.current_deep_link();
}

std::uint32_t listen(PluginCall& call, std::string event) {
  return call.app.add_page_listener(std::move(event));
}

Result<void> unlisten(PluginCall& call, std::uint32_t listener) {
  call.app.remove_page_listener(listener);
  return {};
}

Result<bool> autostart_is_enabled(PluginCall& call) {
  return platform::starts_at_login(call.app.context().config.product_name);
}

template <bool enabled>
Result<void> set_autostart(PluginCall& call) {
  return platform::set_start_at_login(call.app.context().config.product_name, enabled);
}

Result<std::string> read_file(PluginCall& call, const std::string& path) {
  return call.app.gate().file_url(path);
}

// The page cannot choose the program that opens something: that would let it run any.

Result<void> open_url(PluginCall& call, const std::string& url, std::optional<std::string> with) {
  if (with) return fail("Not allowed to open url " + url + " with " + *with);
  return call.app.open_url(url);
}

Result<void> open_path(PluginCall& call, const std::string& path, std::optional<std::string> with) {
  const auto refusal = "Not allowed to open path " + path;
  if (with) return fail(refusal + " with " + *with);
  const PathScope scope(call.app.context().permissions.opener_path_scope, application_folders());
  const auto admitted = TRY(or_fail(scope.admit(path), refusal));
  return platform::open_path(admitted);
}

struct DialogFilter {
  std::string name;
  std::vector<std::string> extensions;

  static constexpr auto layout() {
    return Layout("DialogFilter", field("name", &DialogFilter::name),
                  field("extensions", &DialogFilter::extensions));
  }
};

struct OpenDialogOptions {
  std::optional<std::string> title;
  bool multiple = false;
  bool directory = false;
  std::optional<std::string> default_path;
  std::vector<DialogFilter> filters;

  static constexpr auto layout() {
    using O = OpenDialogOptions;
    return Layout("OpenDialogOptions", field("title", &O::title),
                  defaulted("multiple", &O::multiple), defaulted("directory", &O::directory),
                  field("defaultPath", &O::default_path), defaulted("filters", &O::filters));
  }
};

/// The folder that `path` names or lies in; empty when there is none.
Path start_folder(const Path& path) {
  for (const auto& folder : {path, path.parent_path()}) {
    if (const auto info = platform::file_info(folder); info && info->is_folder) return folder;
  }
  return {};
}

platform::FileDialogOptions to_desktop(const OpenDialogOptions& options) {
  platform::FileDialogOptions dialog{
      .title = options.title.value_or(""),
      .multiple = options.multiple,
      .pick_folder = options.directory,
      .start_folder = start_folder(platform::local_path(options.default_path.value_or("")))};
  for (const auto& [name, extensions] : options.filters) {
    dialog.filters.push_back({name, extensions});
  }
  return dialog;
}

/// Answers null when the user cancels, else the path, or the list of paths if `multiple` was set.
Result<void> open_dialog(PluginCall& call, const OpenDialogOptions& options) {
  auto done = [&gate = call.app.gate(), multiple = options.multiple,
               reply = std::exchange(call.reply, {})](const std::vector<Path>& picked) {
    if (picked.empty()) return reply("null");
    std::vector<std::string> paths;
    for (const auto& path : picked) {
      gate.allow_picked(path);
      paths.push_back(platform::path_text(path));
    }
    reply(multiple ? to_json(paths) : to_json(paths.front()));
  };
  call.app.window()->pick_files(to_desktop(options), std::move(done));
  return {};
}

using PluginCommand = Command<PluginCall>;

/// The granted commands that the launcher has a use for.
const std::vector<PluginCommand>& plugin_commands() {
  static const std::vector<PluginCommand> table = {
      {"plugin:app|version", app_version},
      {"plugin:event|listen", listen, "event"},
      {"plugin:event|unlisten", unlisten, "eventId"},
      {"plugin:opener|open_url", open_url, "url", "with"},
      {"plugin:opener|open_path", open_path, "path", "with"},
      {"plugin:fs|read_file", read_file, "path"},
      {"plugin:dialog|open", open_dialog, "options"},
      {"plugin:deep-link|get_current", current_deep_link},
      {"plugin:autostart|is_enabled", autostart_is_enabled},
      {"plugin:autostart|enable", set_autostart<true>},
      {"plugin:autostart|disable", set_autostart<false>},
  };
  return table;
}

Outcome run_granted(PluginCall& plugin_call, const Call& call) {
  TRY(require_grant(plugin_call.app.context(), call.command));
  const auto& table = plugin_commands();
  const auto command = std::ranges::find(table, call.command, &PluginCommand::name);
  if (command == table.end()) return command_not_found(call.command);
  return command->run(plugin_call, call.arguments);
}

}  // namespace

void invoke_plugin(Application& app, const Call& call, Reply reply) {
  PluginCall plugin_call{app, std::move(reply)};
  const auto outcome = run_granted(plugin_call, call);
  if (plugin_call.reply) plugin_call.reply(outcome);
}

}  // namespace orlint::webview
