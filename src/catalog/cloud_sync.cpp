#include "catalog/cloud_sync.h"

#include "base/text.h"
#include "catalog/download.h"
#include "catalog/rules.h"
#include "store/data_root.h"
#include "store/path_component.h"
#include "store/versions.h"

namespace orlint {
namespace {

/// The cloud lists the launcher's own builds as a product, which never enters a catalog.
constexpr std::string_view kLauncherProductId = "orlint-launcher";

void take_latest_version(Product& product, const OptionalText& version) {
  auto cleaned = normalize_version(version.value_or(""));
  if (is_plain_component(cleaned)) product.latest_version = std::move(cleaned);
}

Result<void> download_product_icon(const StorePaths& paths, const Path& icon,
                                   const std::string& address) {
  TRY(reach(paths, icon));
  TRY(platform::create_folders(icon.parent_path()));
  auto staged = TRY(platform::StagedFile::create(icon));
  std::size_t size = 0;
  TRY(download({.url = address, .time_limit = std::chrono::seconds(60)},
               [&](std::string_view piece) {
                 size += piece.size();
                 return staged.write(piece);
               }));
  if (size == 0) return fail("The icon is empty");
  return staged.commit();
}

void take_icon(const StorePaths& paths, Product& product, const OptionalText& address) {
  const auto icon = product_icon_path(paths, product.id);
  const bool has_icon = product.icon_path && platform::path_exists(icon);
  if (address && (!has_icon || address != product.icon_url)) {
    if (!is_web_url(*address) || download_product_icon(paths, icon, *address)) {
      product.icon_path = relative_icon_path(product.id);
    } else if (has_icon) {
      return;  // The old address stays with the old icon, so that the next sync tries again.
    }
  }
  product.icon_url = address;
}

Product& product_for_row(Catalog& catalog, const std::string& id, const CloudProductSync& row) {
  if (auto* product = find_product(catalog, id)) return *product;
  return catalog.products.emplace_back(Product{
      .id = id, .name = id, .features = row.features.value_or(Texts{"Available from Orlint"})});
}

void merge_row(const StorePaths& paths, Product& product, const CloudProductSync& row) {
  product.name = non_blank(row.name).value_or(product.name);
  product.tagline = row.tagline;
  product.description = row.description;
  product.accent = normalize_accent(row.accent);
  if (row.features && !row.features->empty()) product.features = *row.features;
  take_latest_version(product, row.latest_version);
  take_icon(paths, product, non_blank(row.icon_url));
}

/// Lets `merge` change the catalog for a signed-in user, and saves it if it did.
Result<Catalog> sync_catalog(const AppHandle& app,
                             const std::function<void(const StorePaths&, Catalog&)>& merge) {
  const auto paths = TRY(open_data_root(app));
  TRY(require_user(paths));
  const auto stored = TRY(load_catalog(paths));
  auto catalog = stored;
  merge(paths, catalog);
  if (catalog != stored) TRY(save_catalog(paths.catalog, catalog));
  return catalog;
}

}  // namespace

Result<Catalog> sync_cloud_products(const AppHandle& app,
                                    const std::vector<CloudProductSync>& products) {
  return sync_catalog(app, [&](const StorePaths& paths, Catalog& catalog) {
    for (const auto& row : products) {
      const auto id = validate_product_id(row.id);
      if (!id || *id == kLauncherProductId) continue;
      merge_row(paths, product_for_row(catalog, *id, row), row);
    }
  });
}

Result<Catalog> sync_latest_versions(const AppHandle& app,
                                     const std::vector<LatestVersionUpdate>& updates) {
  return sync_catalog(app, [&](const StorePaths&, Catalog& catalog) {
    for (const auto& update : updates) {
      const auto id = validate_product_id(update.product_id);
      auto* product = id && *id != kLauncherProductId ? find_product(catalog, *id) : nullptr;
      if (product) take_latest_version(*product, update.version);
    }
  });
}

}  // namespace orlint
