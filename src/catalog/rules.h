#pragma once

#include "base/result.h"
#include "store/records.h"

namespace orlint {

/// The id trimmed and in lower case, or why it cannot be a product's id.
Result<std::string> validate_product_id(std::string_view id);

/// "mint", "amber", "slate" or "#rrggbb". What is none of these becomes "slate".
std::string normalize_accent(std::string_view accent);

/// The first product with that id, or null.
Product* find_product(Catalog& catalog, std::string_view id);

/// The same, or "Product not found".
Result<Product*> require_product(Catalog& catalog, std::string_view id);

}  // namespace orlint
