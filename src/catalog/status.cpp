#include "catalog/status.h"

#include "base/text.h"
#include "catalog/processes.h"
#include "catalog/programs.h"
#include "catalog/release_cache.h"
#include "catalog/rules.h"
#include "store/versions.h"

namespace orlint {
namespace {

Result<ProductStatus> status_of(const StorePaths& paths, Product product,
                                ProcessSnapshot& processes) {
  ProductStatus status;
  status.installed = TRY(resolve_installed_info(paths, product.id, product.name));
  status.has_release = product.latest_version.has_value();
  status.update_available = is_update_available(paths, product, status.installed);
  status.running = status.installed && processes.is_product_running(status.installed->path);
  status.product = std::move(product);
  return status;
}

}  // namespace

bool is_update_available(const StorePaths& paths, const Product& product,
                         const std::optional<InstalledInfo>& installed) {
  if (!product.latest_version || !installed) return false;
  if (equals_ignoring_ascii_case(installed->version, kUnknownVersion)) return true;
  const auto order = compare_versions(*product.latest_version, installed->version);
  if (order > 0) return true;
  if (!installed->release_sha256) return order == 0;
  const auto load_latest = [&] {
    return load_release_manifest(paths, product.id, *product.latest_version).value_or(std::nullopt);
  };
  // Only a folder without its manifest may be one that a kill left half replaced.
  auto latest = load_latest();
  if (!latest) {
    settle_release(paths, product.id, *product.latest_version);
    latest = load_latest();
  }
  return latest && latest->sha256 != installed->release_sha256;
}

Result<std::vector<ProductStatus>> get_all_statuses(const AppHandle& app) {
  const auto paths = TRY(open_data_root(app));
  auto catalog = TRY(load_catalog(paths));
  ProcessSnapshot processes;
  std::vector<ProductStatus> statuses;
  statuses.reserve(catalog.products.size());
  for (auto& product : catalog.products) {
    statuses.push_back(TRY(status_of(paths, std::move(product), processes)));
  }
  return statuses;
}

Result<ProductStatus> get_product_status(const AppHandle& app, const std::string& product_id) {
  const auto paths = TRY(open_data_root(app));
  auto catalog = TRY(load_catalog(paths));
  const auto id = TRY(validate_product_id(product_id));
  const auto* product = TRY(require_product(catalog, id));
  ProcessSnapshot processes;
  return status_of(paths, *product, processes);
}

}  // namespace orlint
