#include "catalog/install_transaction.h"

#include "catalog/processes.h"
#include "catalog/release_cache.h"
#include "platform/digest.h"

namespace orlint {
namespace {

using platform::path_exists;

struct InstallPlaces {
  InstallPlaces(const StorePaths& paths, const std::string& product_id)
      : record(installed_info_path(paths, product_id)),
        app(installed_app_dir(paths, product_id)),
        previous_record(previous_dir(paths, product_id) / record.filename()),
        previous_app(previous_record.parent_path() / app.filename()) {}

  /// No product id has a dot in it, so this is nobody's install folder.
  static Path previous_dir(const StorePaths& paths, const std::string& product_id) {
    return install_dir(paths, product_id + ".previous");
  }

  Path record;
  Path app;
  Path previous_record;
  Path previous_app;
};

/// What is to be deleted waits here, each under a name of its own, so that what cannot be deleted
/// yet stands in the way of nothing: an uninstall takes the whole install folder here in one step,
/// and only then deletes it.
Path removed_dir(const StorePaths& paths, const std::string& product_id) {
  return install_dir(paths, product_id + ".removed");
}

/// Deletes at once as much as it can of what waits to be deleted, and waits for nothing: what a
/// program holds may stay held for as long as it runs, and every look comes here.
void delete_removed(const StorePaths& paths, const std::string& product_id) {
  const auto removed = removed_dir(paths, product_id);
  if (!path_exists(removed)) return;
  ignore_failure(platform::remove_tree(removed, platform::Patience::none));
}

/// Moves `path` to wait for its deletion, and deletes what can be deleted of it.
Result<void> discard(const StorePaths& paths, const std::string& product_id, const Path& path) {
  const auto place =
      TRY(reach(paths, removed_dir(paths, product_id) / TRY(platform::random_hex(8))));
  TRY(platform::create_folders(place.parent_path()));
  TRY(platform::move_path(path, place));
  delete_removed(paths, product_id);
  return {};
}

Result<void> require_program_not_running(const StorePaths& paths, const std::string& product_id) {
  const auto installed = load_installed_info(paths, product_id).value_or(std::nullopt);
  if (installed) TRY(platform::require_not_running(platform::local_path(installed->path)));
  return require_nothing_runs_from(install_dir(paths, product_id));
}

/// An installer outlives a launcher that ends, and would write over a folder put back too soon.
Result<void> require_no_build_running(const StorePaths& paths, const std::string& product_id) {
  const auto releases = list_cached_releases(paths, product_id);
  for (const auto& manifest : releases.value_or(std::vector<ReleaseManifest>())) {
    const auto release = find_cached_release(paths, product_id, manifest.version);
    if (release) TRY(platform::require_not_running(release->build));
  }
  return {};
}

Result<void> set_aside(const InstallPlaces& places) {
  // Even a first install sets a folder aside, an empty one, so that undoing is always the same.
  TRY(platform::create_folders(places.app));
  TRY(platform::create_folders(places.previous_app.parent_path()));
  if (path_exists(places.record)) TRY(platform::move_path(places.record, places.previous_record));
  TRY(platform::move_path(places.app, places.previous_app));
  return platform::create_folders(places.app);
}

Result<void> put_back(const StorePaths& paths, const std::string& product_id,
                      const InstallPlaces& places) {
  if (path_exists(places.previous_app)) {
    // What the install left half done may hold a file that cannot be deleted yet, and must not
    // keep the old install from its place.
    if (path_exists(places.app) || platform::is_link(places.app)) {
      TRY(discard(paths, product_id, places.app));
    }
    TRY(platform::create_folders(places.app.parent_path()));
    TRY(platform::move_path(places.previous_app, places.app));
  }
  if (!path_exists(places.previous_record)) return {};
  return platform::move_path(places.previous_record, places.record);
}

Result<InstalledInfo> install_afresh(
    const InstallPlaces& places, const std::function<Result<InstalledInfo>(const Path&)>& fill) {
  TRY(set_aside(places));
  auto record = TRY(fill(places.app));
  TRY(save_installed_info(places.record, record));
  return record;
}

}  // namespace

Result<InstalledInfo> replace_install(
    const StorePaths& paths, const std::string& product_id,
    const std::function<Result<InstalledInfo>(const Path& app_folder)>& fill) {
  TRY(settle_install(paths, product_id));
  TRY(require_program_not_running(paths, product_id));
  auto record = install_afresh(InstallPlaces(paths, product_id), fill);
  ignore_failure(settle_install(paths, product_id));  // Whoever looks next tries again.
  return record;
}

Result<void> settle_install(const StorePaths& paths, const std::string& product_id) {
  // Every change to an install begins by settling it, and so follows no link that this refuses.
  TRY(reach(paths, installed_app_dir(paths, product_id)));
  delete_removed(paths, product_id);
  const auto previous = InstallPlaces::previous_dir(paths, product_id);
  if (!path_exists(previous)) return {};
  const InstallPlaces places(paths, product_id);
  TRY(reach(paths, places.previous_app));
  if (!path_exists(places.record)) {
    TRY(require_no_build_running(paths, product_id));
    TRY(put_back(paths, product_id, places));
  }
  // What was set aside has served once the record decides or it is put back, and what cannot go
  // at once waits with the other leftovers.
  if (platform::remove_tree(previous, platform::Patience::none)) return {};
  return discard(paths, product_id, previous);
}

Result<void> remove_install(const StorePaths& paths, const std::string& product_id) {
  TRY(settle_install(paths, product_id));
  const auto folder = install_dir(paths, product_id);
  TRY(platform::require_tree_not_in_use(folder));
  TRY(require_nothing_runs_from(folder));
  return discard(paths, product_id, folder);  // What is left goes at a later look.
}

}  // namespace orlint
