#include "catalog/install.h"

#include "base/time_stamp.h"
#include "catalog/install_transaction.h"
#include "catalog/programs.h"
#include "catalog/release_cache.h"
#include "catalog/rules.h"
#include "platform/process.h"
#include "store/progress.h"

namespace orlint {
namespace {

Result<void> run_installer(const Path& installer, const Path& folder) {
  const auto code =
      TRY(prefixed("Failed to run installer: ", platform::run_silent_installer(installer, folder)));
  if (code != 0) return fail("Installer exited with code " + std::to_string(code));
  return {};
}

/// Gives the installed program.
Result<Path> install_build(const AppHandle& app, const Product& product,
                           const CachedRelease& release, const Path& folder) {
  if (!is_installer_name(release.manifest.filename)) {
    // Installed, it would not be found again as the program, and the record would go.
    if (is_uninstaller_name(release.manifest.filename)) {
      return fail(
          "This build's file name marks it as an uninstaller, so it cannot be installed as the "
          "program. Rename the .exe and upload it again.");
    }
    auto program = folder / release.manifest.filename;
    TRY(copy_with_progress(app, product.id, release.build, program));
    return program;
  }
  TRY(run_installer(release.build, folder));
  report_progress(app, product.id, 80, "locating");
  return or_fail(locate_installed_exe(folder, product.id, product.name),
                 "Installer finished but the app EXE was not found. Upload the portable app .exe, "
                 "or check the install folder.");
}

}  // namespace

Result<InstalledInfo> install_product(const AppHandle& app, const std::string& product_id) {
  const auto paths = TRY(open_data_root(app));
  const auto id = TRY(validate_product_id(product_id));
  auto catalog = TRY(load_catalog(paths));
  const auto* product = TRY(require_product(catalog, id));
  const auto version =
      TRY(or_fail(product->latest_version, "No release uploaded yet. Admin must upload a build."));
  const auto release = TRY(find_cached_release(paths, id, version));
  TRY(reach(paths, installed_app_dir(paths, id)));
  TRY(platform::create_folders(install_dir(paths, id)));

  report_progress(app, id, 5, "preparing");
  if (is_installer_name(release.manifest.filename)) report_progress(app, id, 20, "installing");
  const auto fill = [&](const Path& folder) -> Result<InstalledInfo> {
    const auto program = TRY(install_build(app, *product, release, folder));
    return InstalledInfo{.product_id = id,
                         .version = version,
                         .path = platform::path_text(program),
                         .installed_at = now_rfc3339(),
                         .release_sha256 = release.manifest.sha256};
  };
  auto record = TRY(replace_install(paths, id, fill));
  report_progress(app, id, 100, "done");
  return record;
}

Result<void> uninstall_product(const AppHandle& app, const std::string& product_id) {
  const auto paths = TRY(open_data_root(app));
  TRY(require_user(paths));
  const auto id = TRY(validate_product_id(product_id));
  TRY(load_installed_info(paths, id));
  if (!platform::path_exists(install_dir(paths, id))) return fail("Product is not installed");
  return prefixed("Failed to uninstall: ", remove_install(paths, id));
}

}  // namespace orlint
