#pragma once

#include <map>

#include "base/result.h"

namespace orlint::webview {

struct Asset {
  std::string_view content_type;
  std::string bytes;
};

/// The files of the built front end by URL path, each compressed with Brotli.
class AssetTable {
 public:
  /// Reads what scripts/lib/asset-table.ts packs: one line of JSON that lists each entry's `key`
  /// and `size`, and then the entries' bytes in that order. `packed` must outlive the table.
  static Result<AssetTable> read(std::string_view packed);

  /// The first of `path`, `path` + ".html", `path` + "/index.html" and the page document.
  Result<Asset> find(const std::string& path) const;

 private:
  std::map<std::string, std::string_view> entries_;
};

}  // namespace orlint::webview
