#include "catalog/launch.h"

#include "catalog/processes.h"
#include "catalog/programs.h"
#include "catalog/rules.h"

namespace orlint {
namespace {

struct InstalledTool {
  std::string display_name;
  std::string program;
};

/// Works for a product that has left the catalog, too.
Result<InstalledTool> find_installed_tool(const StorePaths& paths, const std::string& product_id,
                                          std::string_view not_installed_message) {
  const auto id = TRY(validate_product_id(product_id));
  auto catalog = TRY(load_catalog(paths));
  const auto* product = find_product(catalog, id);
  const auto name = product ? product->name : id;
  const auto installed = TRY(resolve_installed_info(paths, id, name));
  const auto program = TRY(or_fail(installed, not_installed_message)).path;
  if (!is_installed_program(paths, platform::local_path(program))) {
    return fail("Installed executable missing");
  }
  return InstalledTool{name, program};
}

}  // namespace

Result<void> launch_product(const AppHandle& app, const std::string& product_id,
                            bool run_as_admin) {
  const auto paths = TRY(open_data_root(app));
  const auto tool = TRY(find_installed_tool(paths, product_id, "Product not installed"));
  if (ProcessSnapshot().is_product_running(tool.program)) {
    return fail(tool.display_name + " is already running");
  }
  return start_executable(platform::local_path(tool.program), run_as_admin);
}

Result<void> quit_product(const AppHandle& app, const std::string& product_id) {
  const auto paths = TRY(open_data_root(app));
  TRY(require_user(paths));
  const auto tool = TRY(find_installed_tool(paths, product_id, "Product is not installed"));
  return close_processes(tool.program);
}

}  // namespace orlint
