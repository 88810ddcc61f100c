#pragma once

#include "platform/app_handle.h"
#include "store/messages.h"

// The commands that fill the release cache. A new build enters the product's changelog, and older
// builds are pruned. A failure leaves the build that was cached before as it was.
namespace orlint {

/// For administrators: caches a build from the local disk.
Result<UploadReleaseResult> upload_release(const AppHandle& app, const std::string& product_id,
                                           const std::string& version,
                                           const std::string& source_path,
                                           const Texts& changelog_notes, bool set_latest);

/// For any signed-in user: downloads a build and checks it against `sha256`, unless that is blank.
/// With `skip_if_cached`, a matching build in the cache ends the command with nothing changed.
Result<Catalog> cache_release_from_url(const AppHandle& app, const std::string& product_id,
                                       const std::string& version, const std::string& filename,
                                       const std::string& download_url, const std::string& sha256,
                                       const Texts& changelog_notes, bool set_latest,
                                       std::optional<bool> skip_if_cached);

Result<std::vector<ReleaseManifest>> list_releases(const AppHandle& app,
                                                   const std::string& product_id);

/// For administrators: makes a cached version, spelled exactly as stored, the latest.
Result<Catalog> set_latest_version(const AppHandle& app, const std::string& product_id,
                                   const std::string& version);

}  // namespace orlint
