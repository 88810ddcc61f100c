#include "store/built_in_catalog.h"

#include <algorithm>

#include "base/json_reader.h"
#include "base/text.h"
#include "embedded/built_in_catalog.h"

namespace orlint {
namespace {

/// Parsed once, since every load of a catalog asks for its revision.
const Catalog& built_in_catalog() {
  static const auto catalog = parse_json<Catalog>(embedded::built_in_catalog()).value();
  return catalog;
}

}  // namespace

Catalog default_catalog() {
  return built_in_catalog();
}

bool refresh_built_in_copy(Catalog& catalog) {
  const auto& built_in = built_in_catalog();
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
