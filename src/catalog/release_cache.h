#pragma once

#include "catalog/staged_build.h"
#include "store/data_root.h"

// The folders releases/<id>/<version>/. At every moment a cached build is the one that its manifest
// describes, or has no manifest. A build that replaces another of the same version goes in with its
// manifest: a folder that a kill left between the two reads as either once it is settled, which
// every reader here does first.
namespace orlint {

struct CachedRelease {
  ReleaseManifest manifest;
  Path build;
};

/// Puts right a version folder whose build was being replaced when the launcher was killed. Never
/// fails: what cannot be done now is done at the next look.
void settle_release(const StorePaths& paths, const std::string& product_id,
                    const std::string& version);

/// `list_release_manifests`, each folder settled first.
Result<std::vector<ReleaseManifest>> list_cached_releases(const StorePaths& paths,
                                                          const std::string& product_id);

/// Fails with "Release manifest missing", "Release binary missing" or why the manifest does not
/// read.
Result<CachedRelease> find_cached_release(const StorePaths& paths, const std::string& product_id,
                                          const std::string& version);

/// Puts a build that was staged in its release folder, and its manifest, in place of the old ones.
Result<void> commit_release(const StorePaths& paths, const ReleaseManifest& manifest,
                            StagedBuild& build);

/// Removes a product's cached releases but for `keep`, the installed one and the two highest
/// others.
void prune_old_releases(const StorePaths& paths, const std::string& product_id,
                        const OptionalText& keep);

}  // namespace orlint
