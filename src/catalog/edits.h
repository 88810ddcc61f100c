#pragma once

#include "platform/app_handle.h"
#include "store/records.h"

// The commands that edit this PC's catalog. Each answers the catalog as it then stands, and all but
// `apply_product_order` are for administrators.
namespace orlint {

/// Appends a product. Blank copy gets a default, and a blank icon path means no icon.
Result<Catalog> create_product(const AppHandle& app, const std::string& id, const std::string& name,
                               const std::string& tagline, const std::string& description,
                               const std::string& accent, const OptionalText& icon_source_path);

/// Removes a product with its cached builds, its installed copy and its icon.
Result<Catalog> delete_product(const AppHandle& app, const std::string& product_id);

Result<Catalog> set_product_icon(const AppHandle& app, const std::string& product_id,
                                 const std::string& icon_source_path);

/// An id that is not in the catalog changes nothing.
Result<Catalog> update_product_copy(const AppHandle& app, const std::string& product_id,
                                    const std::string& tagline, const std::string& description,
                                    const std::string& accent);

/// Puts the products that `order` names first, in that order; the others follow as they stood.
Result<Catalog> reorder_products(const AppHandle& app, const Texts& order);

/// The same for any signed-in user, writing only when the order changes.
Result<Catalog> apply_product_order(const AppHandle& app, const Texts& order);

}  // namespace orlint
