#include "store/built_in_catalog.h"

#include <algorithm>

#include "base/json_reader.h"
#include "base/text.h"
#include "embedded/built_in_catalog.h"

namespace orlint {

Catalog default_catalog() {
  return parse_json<Catalog>(embedded::built_in_catalog()).value();
}

bool refresh_built_in_copy(Catalog& catalog) {
  const auto built_in = default_catalog();
  if (catalog.marketing_rev >= built_in.marketing_rev) return false;
  for (auto& product : catalog.products) {
    const auto current = std::ranges::find(built_in.products, product.id, &Product::id);
    if (current == built_in.products.end()) continue;
    product.name = current->name;
    product.tagline = current->tagline;
    product.description = current->description;
    product.features = current->features;
    if (trim(product.accent).empty()) product.accent = current->accent;
  }
  catalog.marketing_rev = built_in.marketing_rev;
  return true;
}

}  // namespace orlint
