#include "catalog/edits.h"

#include <algorithm>

#include "base/text.h"
#include "catalog/install_transaction.h"
#include "catalog/rules.h"
#include "store/data_root.h"

namespace orlint {
namespace {

using PositionedProduct = std::pair<std::uint64_t, Product>;

void sort_products_by_position(std::vector<PositionedProduct>& products) {
  std::ranges::stable_sort(products, {}, &PositionedProduct::first);
}

void order_products_by_ids(std::vector<Product>& products, Texts order) {
  for (auto& id : order) id = trim_and_lower(id);
  std::vector<PositionedProduct> positioned;
  for (auto& product : products) {
    // A product that the order does not name gets the position past its end.
    const auto position = std::ranges::find(order, product.id) - order.begin();
    positioned.emplace_back(position, std::move(product));
  }
  sort_products_by_position(positioned);
  std::ranges::transform(positioned, products.begin(), &PositionedProduct::second);
}

Texts collect_product_ids(const std::vector<Product>& products) {
  Texts ids(products.size());
  std::ranges::transform(products, ids.begin(), &Product::id);
  return ids;
}

/// Whether there was one.
bool remove_product_by_id(std::vector<Product>& products, const std::string& id) {
  return std::erase_if(products, [&](const Product& product) { return product.id == id; }) > 0;
}

Result<void> store_icon(const StorePaths& paths, const std::string& id, const std::string& source,
                        std::string_view copy_failure_prefix) {
  const auto source_path = platform::local_path(source);
  if (!platform::path_exists(source_path)) return fail("Icon file not found");
  const auto icon = TRY(reach(paths, product_icon_path(paths, id)));
  TRY(platform::create_folders(icon.parent_path()));
  return prefixed(copy_failure_prefix, platform::copy_file(source_path, icon));
}

Product new_product(const std::string& id, const std::string& name, const std::string& tagline,
                    const std::string& description, const std::string& accent) {
  return {.id = id,
          .name = name,
          .tagline = non_blank(tagline).value_or(name + " — added in Orlint"),
          .description = non_blank(description)
                             .value_or("Local catalog entry for " + name +
                                       ". Edit copy anytime from the release desk."),
          .features = {"Uploaded and launched from Orlint"},
          .accent = normalize_accent(accent)};
}

}  // namespace

Result<Catalog> create_product(const AppHandle& app, const std::string& id, const std::string& name,
                               const std::string& tagline, const std::string& description,
                               const std::string& accent, const OptionalText& icon_source_path) {
  const auto paths = TRY(open_data_root(app));
  TRY(require_admin(paths));
  const auto slug = TRY(validate_product_id(id));
  const auto display_name = TRY(or_fail(non_blank(name), "Name is required"));
  auto catalog = TRY(load_catalog(paths));
  if (find_product(catalog, slug)) return fail("Product `" + slug + "` already exists");

  auto product = new_product(slug, display_name, tagline, description, accent);
  if (non_blank(icon_source_path)) {
    TRY(store_icon(paths, slug, *icon_source_path, ""));
    product.icon_path = relative_icon_path(slug);
  }
  catalog.products.push_back(std::move(product));
  TRY(save_catalog(paths.catalog, catalog));
  return catalog;
}

Result<Catalog> delete_product(const AppHandle& app, const std::string& product_id) {
  const auto paths = TRY(open_data_root(app));
  TRY(require_admin(paths));
  const auto id = TRY(validate_product_id(product_id));
  auto catalog = TRY(load_catalog(paths));
  if (!remove_product_by_id(catalog.products, id)) return fail("Product `" + id + "` not found");

  ignore_failure(remove_product_releases(paths, id));
  ignore_failure(remove_install(paths, id));
  ignore_failure(remove_file_below_root(paths, product_icon_path(paths, id)));
  TRY(save_catalog(paths.catalog, catalog));
  return catalog;
}

Result<Catalog> set_product_icon(const AppHandle& app, const std::string& product_id,
                                 const std::string& icon_source_path) {
  const auto paths = TRY(open_data_root(app));
  TRY(require_admin(paths));
  const auto id = TRY(validate_product_id(product_id));
  TRY(store_icon(paths, id, trim(icon_source_path), "Failed to save icon: "));
  auto catalog = TRY(load_catalog(paths));
  auto* product = TRY(require_product(catalog, id));
  product->icon_path = relative_icon_path(id);
  TRY(save_catalog(paths.catalog, catalog));
  return catalog;
}

Result<Catalog> update_product_copy(const AppHandle& app, const std::string& product_id,
                                    const std::string& tagline, const std::string& description,
                                    const std::string& accent) {
  const auto paths = TRY(open_data_root(app));
  TRY(require_admin(paths));
  const auto id = TRY(validate_product_id(product_id));
  auto catalog = TRY(load_catalog(paths));
  if (auto* product = find_product(catalog, id)) {
    product->tagline = tagline;
    product->description = description;
    product->accent = normalize_accent(accent);
  }
  TRY(save_catalog(paths.catalog, catalog));
  return catalog;
}

Result<Catalog> reorder_products(const AppHandle& app, const Texts& order) {
  const auto paths = TRY(open_data_root(app));
  TRY(require_admin(paths));
  auto catalog = TRY(load_catalog(paths));
  order_products_by_ids(catalog.products, order);
  TRY(save_catalog(paths.catalog, catalog));
  return catalog;
}

Result<Catalog> apply_product_order(const AppHandle& app, const Texts& order) {
  const auto paths = TRY(open_data_root(app));
  TRY(require_user(paths));
  auto catalog = TRY(load_catalog(paths));
  const auto before = collect_product_ids(catalog.products);
  order_products_by_ids(catalog.products, order);
  if (collect_product_ids(catalog.products) != before) TRY(save_catalog(paths.catalog, catalog));
  return catalog;
}

}  // namespace orlint
