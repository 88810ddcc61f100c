#pragma once

#include "platform/app_handle.h"
#include "store/records.h"

// The data root and its files. Nothing is cached: every load reads the disk. A save replaces its
// file in one step, and a file that exists but does not read is a failure, never replaced by a
// default.
namespace orlint {

struct StorePaths {
  Path root;
  Path catalog;
  Path users;
  Path prefs;
  Path releases;
  Path installs;
};

/// Touches no file.
Result<StorePaths> resolve_store_paths(const AppHandle& app);
Result<void> ensure_store_dirs(const StorePaths& paths);
/// The two steps above, with which nearly every command begins.
Result<StorePaths> open_data_root(const AppHandle& app);

/// `path`, which lies below the data root, once no folder between the root and it is a link: a
/// symbolic link or a junction would lead whatever deletes, moves or writes there out of the data
/// root. The root may be a link itself, and so may `path`, which is then dealt with as the link it
/// is. Otherwise fails with a message that names the link.
Result<Path> reach(const StorePaths& paths, const Path& path);
/// `reach` for a path below `reached`, a folder that `reach` has given: only the folders between
/// the two are looked at again.
Result<Path> reach_below(const StorePaths& paths, const Path& reached, const Path& path);

/// `platform::remove_tree` and `platform::remove_file` of what `reach` gives.
Result<void> remove_tree_below_root(const StorePaths& paths, const Path& path);
Result<void> remove_file_below_root(const StorePaths& paths, const Path& path);

/// Removes a cached release, its manifests first: whatever order the rest goes in then, no moment
/// of it reads as a build whose file is gone. A folder that is a link goes as the link.
Result<void> remove_release_folder(const StorePaths& paths, const Path& folder);

/// Removes a product's cached releases, each as `remove_release_folder` does, and then their
/// folder.
Result<void> remove_product_releases(const StorePaths& paths, const std::string& product_id);

/// Removes all that the data root holds, in the folder that it leads to if it is a link. The cached
/// releases go as `remove_release_folder` removes them.
Result<void> empty_data_root(const StorePaths& paths);

/// The most that a record read whole may hold. The largest that the launcher writes is the catalog,
/// which grows by a few hundred bytes a release: this is room for some 200,000 releases, while a
/// catalog of that size as the launcher writes it still reads in about a second within some 300
/// MiB. One made by hand of nothing but the smallest values takes up to some 2 GiB; where that is
/// not to be had, the command that reads it fails alone.
inline constexpr std::uint64_t kLargestRecord = std::uint64_t{64} << 20;

/// The text of a record file, no larger than `kLargestRecord`.
Result<std::string> read_record_file(const Path& path);

// These join their arguments as given; see `is_plain_component`.
Path cloud_session_path(const StorePaths& paths);
Path install_dir(const StorePaths& paths, const std::string& product_id);
Path installed_app_dir(const StorePaths& paths, const std::string& product_id);
Path installed_info_path(const StorePaths& paths, const std::string& product_id);
Path release_dir(const StorePaths& paths, const std::string& product_id,
                 const std::string& version);
Path release_manifest_path(const Path& release_folder);
/// Where the manifest of a build that is being replaced waits until the new one is in its place.
Path set_aside_manifest_path(const Path& release_folder);
Path product_icon_path(const StorePaths& paths, const std::string& product_id);
/// The same file as `Product::icon_path` names it.
std::string relative_icon_path(const std::string& product_id);

/// Writes the built-in catalog when there is none, and refreshes the copy of an older one.
Result<Catalog> load_catalog(const StorePaths& paths);
Result<void> save_catalog(const Path& path, const Catalog& catalog);

Result<UsersFile> load_users_file(const StorePaths& paths);
Result<void> save_users_file(const StorePaths& paths, const UsersFile& users);

Result<UiPrefs> load_ui_prefs(const StorePaths& paths);
Result<void> save_ui_prefs(const StorePaths& paths, const UiPrefs& prefs);

Result<std::optional<CloudBridgeSession>> load_cloud_session(const Path& path);
/// Readable by its owner only.
Result<void> save_cloud_session(const Path& path, const CloudBridgeSession& session);

/// None, too, for a record that is a link, which is not read.
Result<std::optional<InstalledInfo>> load_installed_info(const StorePaths& paths,
                                                         const std::string& product_id);
Result<void> save_installed_info(const Path& path, const InstalledInfo& info);

Result<std::optional<ReleaseManifest>> read_release_manifest(const Path& path);
/// Nothing, too, for a version that is no plain path component.
Result<std::optional<ReleaseManifest>> load_release_manifest(const StorePaths& paths,
                                                             const std::string& product_id,
                                                             const std::string& version);
/// In the order of `sort_releases_by_version_text`.
Result<std::vector<ReleaseManifest>> list_release_manifests(const StorePaths& paths,
                                                            const std::string& product_id);
/// Calls `place_build` once the manifest is on the disk but not yet in its place, so that a full
/// disk stops the save before any build is replaced.
Result<void> save_release_manifest(const Path& path, const ReleaseManifest& manifest,
                                   const std::function<Result<void>()>& place_build);

/// The current user, or "Not signed in".
Result<User> require_user(const StorePaths& paths);
/// The same, or "Admin required".
Result<User> require_admin(const StorePaths& paths);

}  // namespace orlint
