#pragma once

#include "store/records.h"

namespace orlint {

/// The catalog of a new data root, from config/built-in-catalog.json.
Catalog default_catalog();

/// If `catalog` is of an older marketing revision, gives its built-in products the current copy and
/// answers true. Adds no product, and leaves a chosen accent alone.
bool refresh_built_in_copy(Catalog& catalog);

}  // namespace orlint
