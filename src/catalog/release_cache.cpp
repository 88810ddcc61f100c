#include "catalog/release_cache.h"

#include "store/path_component.h"
#include "store/versions.h"

namespace orlint {
namespace {

constexpr int kSpareReleases = 2;

OptionalText installed_version(const StorePaths& paths, const std::string& product_id) {
  const auto installed = load_installed_info(paths, product_id).value_or(std::nullopt);
  if (!installed) return std::nullopt;
  return installed->version;
}

/// The build that the staged manifest describes, if any.
std::optional<Path> staged_manifest_build(const Path& folder, const Path& staged_manifest) {
  const auto manifest = read_release_manifest(staged_manifest).value_or(std::nullopt);
  if (!manifest || !is_plain_component(manifest->filename)) return std::nullopt;
  return folder / manifest->filename;
}

/// With the old manifest set aside and the new one still staged, the new build is in its place
/// once its own staged file is gone. A folder reached through a link is left alone.
void settle_release_folder(const StorePaths& paths, const Path& folder) {
  const auto manifest = release_manifest_path(folder);
  const auto set_aside = set_aside_manifest_path(folder);
  if (!platform::path_exists(set_aside) || !reach(paths, manifest)) return;
  if (!platform::path_exists(manifest)) {
    const auto staged = platform::staged_path(manifest);
    const auto build = staged_manifest_build(folder, staged);
    const bool is_placed = build && platform::path_exists(*build) &&
                           !platform::path_exists(platform::staged_path(*build));
    if (!platform::move_path(is_placed ? staged : set_aside, manifest)) return;
    if (build && !is_placed) ignore_failure(platform::remove_file(platform::staged_path(*build)));
    ignore_failure(platform::remove_file(staged));
  }
  ignore_failure(platform::remove_file(set_aside));
}

/// A manifest of another build is set aside first, lest a crash leave it describing this one. It
/// stays there until the new manifest is in its place, as a settling needs it until then.
Result<void> place_build(StagedBuild& build, const Path& folder) {
  const auto manifest_path = release_manifest_path(folder);
  const auto old = read_release_manifest(manifest_path).value_or(std::nullopt);
  const bool is_outdated = old && old->sha256 != build.sha256();
  if (is_outdated) TRY(platform::move_path(manifest_path, set_aside_manifest_path(folder)));
  auto placed = build.commit();
  if (!placed && is_outdated) {
    ignore_failure(platform::move_path(set_aside_manifest_path(folder), manifest_path));
  }
  return placed;
}

}  // namespace

void settle_release(const StorePaths& paths, const std::string& product_id,
                    const std::string& version) {
  if (!is_plain_component(product_id) || !is_plain_component(version)) return;
  settle_release_folder(paths, release_dir(paths, product_id, version));
}

Result<std::vector<ReleaseManifest>> list_cached_releases(const StorePaths& paths,
                                                          const std::string& product_id) {
  const auto folder = paths.releases / product_id;
  if (platform::path_exists(folder)) {
    for (const auto& entry : platform::list_folder(folder).value_or(std::vector<Path>())) {
      settle_release_folder(paths, entry);
    }
  }
  return list_release_manifests(paths, product_id);
}

Result<CachedRelease> find_cached_release(const StorePaths& paths, const std::string& product_id,
                                          const std::string& version) {
  settle_release(paths, product_id, version);
  auto manifest = TRY(load_release_manifest(paths, product_id, version));
  if (!manifest) return fail("Release manifest missing");
  auto build = release_dir(paths, product_id, version) / manifest->filename;
  if (!is_plain_component(manifest->filename) || !platform::path_exists(build)) {
    return fail("Release binary missing");
  }
  return CachedRelease{*std::move(manifest), std::move(build)};
}

Result<void> commit_release(const StorePaths& paths, const ReleaseManifest& manifest,
                            StagedBuild& build) {
  const auto folder = release_dir(paths, manifest.product_id, manifest.version);
  TRY(save_release_manifest(release_manifest_path(folder), manifest,
                            [&] { return place_build(build, folder); }));
  ignore_failure(platform::remove_file(set_aside_manifest_path(folder)));
  return {};
}

void prune_old_releases(const StorePaths& paths, const std::string& product_id,
                        const OptionalText& keep) {
  auto releases = list_cached_releases(paths, product_id);
  if (!releases) return;
  sort_releases_by_version(*releases);
  const auto installed = installed_version(paths, product_id);
  int spares = 0;
  for (const auto& release : *releases) {
    if (release.version == keep || release.version == installed) continue;
    if (++spares <= kSpareReleases) continue;
    ignore_failure(remove_release_folder(paths, release_dir(paths, product_id, release.version)));
  }
}

}  // namespace orlint
