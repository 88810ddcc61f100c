#include "catalog/rules.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "store/path_component.h"

namespace orlint {
namespace {

constexpr std::array kReservedIds = {"home", "admin", "orlint", "settings"};
constexpr std::array kNamedAccents = {"amber", "slate", "mint"};

bool consists_of(std::string_view text, std::string_view characters) {
  return text.find_first_not_of(characters) == std::string_view::npos;
}

}  // namespace

Result<std::string> validate_product_id(std::string_view id) {
  auto slug = trim_and_lower(id);
  if (slug.empty()) return fail("Product id is required");
  if (slug.size() > 48) return fail("Product id must be 48 characters or fewer");
  if (!consists_of(slug, "abcdefghijklmnopqrstuvwxyz0123456789-")) {
    return fail("Product id must be lowercase letters, digits, or hyphens");
  }
  if (slug.starts_with('-') || slug.ends_with('-')) {
    return fail("Product id cannot start or end with a hyphen");
  }
  // An id names folders and files, so the names that Windows keeps for devices are taken too.
  if (std::ranges::count(kReservedIds, slug) > 0 || !is_plain_component(slug)) {
    return fail("That id is reserved");
  }
  return slug;
}

std::string normalize_accent(std::string_view accent) {
  auto text = trim_and_lower(accent);
  if (std::ranges::count(kNamedAccents, text) > 0) return text;
  if (text.starts_with('#')) text.erase(0, 1);
  if (text.size() == 3) text = {text[0], text[0], text[1], text[1], text[2], text[2]};
  return text.size() == 6 && consists_of(text, "0123456789abcdef") ? '#' + text : "slate";
}

Product* find_product(Catalog& catalog, std::string_view id) {
  const auto product = std::ranges::find(catalog.products, id, &Product::id);
  return product == catalog.products.end() ? nullptr : &*product;
}

Result<Product*> require_product(Catalog& catalog, std::string_view id) {
  if (auto* product = find_product(catalog, id)) return product;
  return fail("Product not found");
}

}  // namespace orlint
