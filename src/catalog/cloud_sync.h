#pragma once

#include "platform/app_handle.h"
#include "store/messages.h"

// The commands that merge what the cloud publishes into this PC's catalog. They need a signed-in
// user, pass over rows that they cannot use, and write only when something changed.
namespace orlint {

/// Updates and adds products, and fetches their icons. Removes none.
Result<Catalog> sync_cloud_products(const AppHandle& app,
                                    const std::vector<CloudProductSync>& products);

Result<Catalog> sync_latest_versions(const AppHandle& app,
                                     const std::vector<LatestVersionUpdate>& updates);

}  // namespace orlint
