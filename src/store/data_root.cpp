#include "store/data_root.h"

#include "base/json_reader.h"
#include "base/json_writer.h"
#include "base/text.h"
#include "store/built_in_catalog.h"
#include "store/path_component.h"
#include "store/versions.h"

namespace orlint {
namespace {

using platform::FileMode;

template <Record T>
Result<std::optional<T>> load(const Path& path) {
  // Read first and look only when that fails: most records that are read are there.
  const auto text = read_record_file(path);
  if (!text) {
    if (!platform::path_exists(path)) return std::nullopt;
    return std::unexpected(text.error());
  }
  if (!is_valid_utf8(*text)) return fail("stream did not contain valid UTF-8");
  return parse_json<T>(*text);
}

template <Record T>
Result<T> load_or_empty(const StorePaths& paths, const Path& path) {
  TRY(ensure_store_dirs(paths));
  return TRY(load<T>(path)).value_or(T{});
}

/// The folders in `folder` that are no links; none when `folder` is missing or a link itself.
Result<std::vector<Path>> folders_in(const Path& folder) {
  std::vector<Path> folders;
  if (platform::is_link(folder) || !platform::path_exists(folder)) return folders;
  for (auto& entry : TRY(platform::list_folder(folder))) {
    const auto info = platform::file_info(entry);
    if (info && info->is_folder && !platform::is_link(entry)) folders.push_back(std::move(entry));
  }
  return folders;
}

Result<void> save(const Path& path, const Record auto& record, FileMode mode = FileMode::plain) {
  return platform::write_file(path, to_json(record, JsonStyle::pretty), mode);
}

}  // namespace

Result<StorePaths> resolve_store_paths(const AppHandle& app) {
  const auto root = TRY(app.data_folder());
  return StorePaths{.root = root,
                    .catalog = root / "catalog.json",
                    .users = root / "users.json",
                    .prefs = root / "prefs.json",
                    .releases = root / "releases",
                    .installs = root / "installs"};
}

Result<void> ensure_store_dirs(const StorePaths& paths) {
  TRY(platform::create_folders(paths.root));
  TRY(platform::create_folders(paths.releases));
  return platform::create_folders(paths.installs);
}

Result<StorePaths> open_data_root(const AppHandle& app) {
  auto paths = TRY(resolve_store_paths(app));
  TRY(ensure_store_dirs(paths));
  return paths;
}

Result<Path> reach(const StorePaths& paths, const Path& path) {
  return reach_below(paths, paths.root, path);
}

Result<Path> reach_below(const StorePaths& paths, const Path& reached, const Path& path) {
  if (!path.is_below(paths.root)) {
    return fail(platform::path_text(path) + " is not in the launcher's data folder");
  }
  // Below the folder as `path` is, a folder between is one whose name is longer than its.
  const bool is_reached = reached.is_below(paths.root) && path.is_below(reached);
  const auto& checked = is_reached ? reached : paths.root;
  const auto checked_length = checked.native().size();
  for (auto folder = path.parent_path(); folder.native().size() > checked_length;
       folder = folder.parent_path()) {
    if (platform::is_link(folder)) {
      return fail(platform::path_text(folder.preferred()) +
                  " is a link, and the launcher follows no link in its data folder");
    }
  }
  return path;
}

Result<void> remove_tree_below_root(const StorePaths& paths, const Path& path) {
  return platform::remove_tree(TRY(reach(paths, path)));
}

Result<void> remove_file_below_root(const StorePaths& paths, const Path& path) {
  return platform::remove_file(TRY(reach(paths, path)));
}

Result<void> remove_release_folder(const StorePaths& paths, const Path& folder) {
  const auto reached = TRY(reach(paths, folder));
  if (!platform::is_link(reached)) {
    TRY(platform::remove_tree(set_aside_manifest_path(reached)));
    TRY(platform::remove_tree(release_manifest_path(reached)));
  }
  return platform::remove_tree(reached);
}

namespace {

Result<void> remove_releases_in(const StorePaths& paths, const Path& folder) {
  for (const auto& release : TRY(folders_in(folder))) TRY(remove_release_folder(paths, release));
  return remove_tree_below_root(paths, folder);
}

}  // namespace

Result<void> remove_product_releases(const StorePaths& paths, const std::string& product_id) {
  return remove_releases_in(paths, paths.releases / product_id);
}

Result<void> empty_data_root(const StorePaths& paths) {
  if (!platform::path_exists(paths.root)) return {};
  for (const auto& product : TRY(folders_in(paths.releases))) {
    TRY(remove_releases_in(paths, product));
  }
  const auto entries = TRY(platform::list_folder(paths.root));
  for (const auto& entry : entries) TRY(platform::remove_tree(entry));
  return {};
}

Result<std::string> read_record_file(const Path& path) {
  return platform::read_file(path, kLargestRecord);
}

Path cloud_session_path(const StorePaths& paths) {
  return paths.root / "cloud_session.json";
}

Path install_dir(const StorePaths& paths, const std::string& product_id) {
  return paths.installs / product_id;
}

Path installed_app_dir(const StorePaths& paths, const std::string& product_id) {
  return install_dir(paths, product_id) / "app";
}

Path installed_info_path(const StorePaths& paths, const std::string& product_id) {
  return install_dir(paths, product_id) / "installed.json";
}

Path release_dir(const StorePaths& paths, const std::string& product_id,
                 const std::string& version) {
  return paths.releases / product_id / version;
}

Path release_manifest_path(const Path& release_folder) {
  return release_folder / "manifest.json";
}

Path set_aside_manifest_path(const Path& release_folder) {
  return release_manifest_path(release_folder) + ".old";
}

Path product_icon_path(const StorePaths& paths, const std::string& product_id) {
  return (paths.root / relative_icon_path(product_id)).preferred();
}

std::string relative_icon_path(const std::string& product_id) {
  return "product-icons/" + product_id + ".png";
}

Result<Catalog> load_catalog(const StorePaths& paths) {
  TRY(ensure_store_dirs(paths));
  auto stored = TRY(load<Catalog>(paths.catalog));
  const bool is_new = !stored;
  auto catalog = is_new ? default_catalog() : *std::move(stored);
  if (is_new || refresh_built_in_copy(catalog)) TRY(save_catalog(paths.catalog, catalog));
  return catalog;
}

Result<void> save_catalog(const Path& path, const Catalog& catalog) {
  return save(path, catalog);
}

Result<UsersFile> load_users_file(const StorePaths& paths) {
  return load_or_empty<UsersFile>(paths, paths.users);
}

Result<void> save_users_file(const StorePaths& paths, const UsersFile& users) {
  return save(paths.users, users);
}

Result<UiPrefs> load_ui_prefs(const StorePaths& paths) {
  return load_or_empty<UiPrefs>(paths, paths.prefs);
}

Result<void> save_ui_prefs(const StorePaths& paths, const UiPrefs& prefs) {
  return save(paths.prefs, prefs);
}

Result<std::optional<CloudBridgeSession>> load_cloud_session(const Path& path) {
  return load<CloudBridgeSession>(path);
}

Result<void> save_cloud_session(const Path& path, const CloudBridgeSession& session) {
  return save(path, session, FileMode::secret);
}

Result<std::optional<InstalledInfo>> load_installed_info(const StorePaths& paths,
                                                         const std::string& product_id) {
  const auto path = installed_info_path(paths, product_id);
  // What a link leads to is not this install's record, and may be a device or a folder.
  if (platform::is_link(path)) return std::nullopt;
  return load<InstalledInfo>(path);
}

Result<void> save_installed_info(const Path& path, const InstalledInfo& info) {
  return save(path, info);
}

Result<std::optional<ReleaseManifest>> read_release_manifest(const Path& path) {
  return load<ReleaseManifest>(path);
}

Result<std::optional<ReleaseManifest>> load_release_manifest(const StorePaths& paths,
                                                             const std::string& product_id,
                                                             const std::string& version) {
  if (!is_plain_component(version)) return std::nullopt;
  return read_release_manifest(release_manifest_path(release_dir(paths, product_id, version)));
}

Result<std::vector<ReleaseManifest>> list_release_manifests(const StorePaths& paths,
                                                            const std::string& product_id) {
  std::vector<ReleaseManifest> manifests;
  if (!platform::path_exists(paths.releases / product_id)) return manifests;
  const auto folders = TRY(platform::list_folder(paths.releases / product_id));
  for (const auto& folder : folders) {
    auto manifest = TRY(read_release_manifest(release_manifest_path(folder)));
    if (manifest && is_plain_component(manifest->version)) {
      manifests.push_back(*std::move(manifest));
    }
  }
  sort_releases_by_version_text(manifests);
  return manifests;
}

Result<void> save_release_manifest(const Path& path, const ReleaseManifest& manifest,
                                   const std::function<Result<void>()>& place_build) {
  auto staged = TRY(platform::stage_file(path, to_json(manifest, JsonStyle::pretty)));
  TRY(place_build());
  return staged.commit();
}

Result<User> require_user(const StorePaths& paths) {
  auto users = TRY(load_users_file(paths));
  return or_fail(std::move(users.current_user), "Not signed in");
}

Result<User> require_admin(const StorePaths& paths) {
  auto user = TRY(require_user(paths));
  if (!user.is_admin) return fail("Admin required");
  return user;
}

}  // namespace orlint
