#pragma once

#include "catalog/staged_build.h"
#include "store/data_root.h"

// The folders releases/<id>/<version>/. At every moment a cached build is the one that its manifest
// describes, or has no manifest.
namespace orlint {

struct CachedRelease {
  ReleaseManifest manifest;
  Path build;
};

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
