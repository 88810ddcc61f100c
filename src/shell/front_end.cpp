#include "shell/front_end.h"

#include "embedded/asset_table.h"

namespace orlint {

std::string_view front_end_assets() {
  return embedded::asset_table();
}

std::string_view front_end_server() {
  return ORLINT_DEV_SERVER;
}

}  // namespace orlint
