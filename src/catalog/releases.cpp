#include "catalog/releases.h"

#include <algorithm>

#include "base/text.h"
#include "base/time_stamp.h"
#include "catalog/download.h"
#include "catalog/programs.h"
#include "catalog/release_cache.h"
#include "catalog/rules.h"
#include "store/path_component.h"
#include "store/versions.h"

namespace orlint {
namespace {

/// What is known of a release before its build is.
struct NewRelease {
  std::string product_id;
  std::string version;
  std::string filename;
  Texts notes;
  bool is_latest;
};

Result<std::string> validate_version(std::string_view version) {
  auto cleaned = normalize_version(version);
  if (cleaned.empty()) return fail("Version is required");
  if (!is_plain_component(cleaned)) return fail("Invalid version");
  return cleaned;
}

Result<std::string> build_filename(const Path& source) {
  if (!platform::path_exists(source)) return fail("Source file not found");
  auto filename = platform::path_text(source.filename());
  if (!is_plain_component(filename)) return fail("Invalid filename");
  if (!is_exe_name(filename)) return fail("Only .exe builds are supported in v1");
  return filename;
}

bool is_cached(const StorePaths& paths, const NewRelease& release, const std::string& sha256) {
  const auto cached = find_cached_release(paths, release.product_id, release.version);
  return cached && (sha256.empty() || equals_ignoring_ascii_case(sha256, cached->manifest.sha256));
}

Result<StagedBuild> stage_build(const StorePaths& paths, const NewRelease& release,
                                const std::string& file_failure) {
  settle_release(paths, release.product_id, release.version);
  const auto build =
      TRY(reach(paths, release_dir(paths, release.product_id, release.version) / release.filename));
  TRY(platform::create_folders(build.parent_path()));
  return StagedBuild(build, file_failure);
}

ReleaseManifest manifest_of(const NewRelease& release, const StagedBuild& build) {
  return {.product_id = release.product_id,
          .version = release.version,
          .filename = release.filename,
          .size = build.size(),
          .sha256 = build.sha256(),
          .uploaded_at = now_rfc3339(),
          .changelog_notes =
              release.notes.empty() ? Texts{"Release " + release.version} : release.notes};
}

void add_changelog_entry(Product& product, const ReleaseManifest& manifest) {
  if (std::ranges::count(product.changelog, manifest.version, &ChangelogEntry::version) > 0) return;
  product.changelog.insert(product.changelog.begin(),
                           {manifest.version, today(), manifest.changelog_notes});
}

Result<UploadReleaseResult> add_release(const StorePaths& paths, const NewRelease& release,
                                        StagedBuild& build) {
  auto manifest = manifest_of(release, build);
  TRY(commit_release(paths, manifest, build));

  auto catalog = TRY(load_catalog(paths));
  auto* product = find_product(catalog, release.product_id);
  if (product && release.is_latest) product->latest_version = release.version;
  if (product) add_changelog_entry(*product, manifest);
  TRY(save_catalog(paths.catalog, catalog));
  prune_old_releases(paths, release.product_id, product ? product->latest_version : std::nullopt);
  return UploadReleaseResult{std::move(manifest), std::move(catalog)};
}

}  // namespace

Result<UploadReleaseResult> upload_release(const AppHandle& app, const std::string& product_id,
                                           const std::string& version,
                                           const std::string& source_path,
                                           const Texts& changelog_notes, bool set_latest) {
  const auto paths = TRY(open_data_root(app));
  TRY(require_admin(paths));
  NewRelease release{.notes = changelog_notes, .is_latest = set_latest};
  release.product_id = TRY(validate_product_id(product_id));
  auto catalog = TRY(load_catalog(paths));
  if (!find_product(catalog, release.product_id)) {
    return fail("Product not found — add it under New program first");
  }
  release.version = TRY(validate_version(version));
  const auto source = platform::local_path(source_path);
  release.filename = TRY(build_filename(source));

  auto build = TRY(stage_build(paths, release, ""));
  TRY(build.copy_from(source));
  return add_release(paths, release, build);
}

Result<Catalog> cache_release_from_url(const AppHandle& app, const std::string& product_id,
                                       const std::string& version, const std::string& filename,
                                       const std::string& download_url, const std::string& sha256,
                                       const Texts& changelog_notes, bool set_latest,
                                       std::optional<bool> skip_if_cached) {
  const auto paths = TRY(open_data_root(app));
  TRY(require_user(paths));
  NewRelease release{.filename = trim(filename), .notes = changelog_notes, .is_latest = set_latest};
  release.product_id = TRY(validate_product_id(product_id));
  release.version = TRY(validate_version(version));
  if (!is_plain_component(release.filename) || !is_exe_name(release.filename)) {
    return fail("Invalid release filename");
  }
  const auto url = trim(download_url);
  if (!is_web_url(url)) return fail("Invalid download URL");
  const auto checksum = trim(sha256);

  auto catalog = TRY(load_catalog(paths));
  if (skip_if_cached.value_or(false) && is_cached(paths, release, checksum)) return catalog;
  if (!find_product(catalog, release.product_id)) return fail("Product not found in local catalog");

  auto build = TRY(stage_build(paths, release, "Cache write failed: "));
  TRY(build.download_from(url, checksum, "Downloaded build failed checksum verification"));
  return TRY(add_release(paths, release, build)).catalog;
}

Result<std::vector<ReleaseManifest>> list_releases(const AppHandle& app,
                                                   const std::string& product_id) {
  const auto paths = TRY(open_data_root(app));
  const auto id = TRY(validate_product_id(product_id));
  return list_cached_releases(paths, id);
}

Result<Catalog> set_latest_version(const AppHandle& app, const std::string& product_id,
                                   const std::string& version) {
  const auto paths = TRY(open_data_root(app));
  TRY(require_admin(paths));
  const auto id = TRY(validate_product_id(product_id));
  settle_release(paths, id, version);
  if (!is_plain_component(version) ||
      !platform::path_exists(release_manifest_path(release_dir(paths, id, version)))) {
    return fail("Release not found");
  }
  auto catalog = TRY(load_catalog(paths));
  if (auto* product = find_product(catalog, id)) product->latest_version = version;
  TRY(save_catalog(paths.catalog, catalog));
  return catalog;
}

}  // namespace orlint
