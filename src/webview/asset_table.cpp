#include "webview/asset_table.h"

#include <brotli/decode.h>

#include <memory>

#include "base/json_reader.h"
#include "webview/content_type.h"

namespace orlint::webview {
namespace {

struct IndexEntry {
  std::string key;
  std::uint64_t size = 0;

  static constexpr auto layout() {
    return Layout("IndexEntry", field("key", &IndexEntry::key), field("size", &IndexEntry::size));
  }
};

Result<std::string> decompress(std::string_view compressed) {
  const std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), BrotliDecoderDestroyInstance);
  const auto* next = reinterpret_cast<const std::uint8_t*>(compressed.data());
  auto left = compressed.size();
  std::string plain;
  auto step = decoder ? BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT : BROTLI_DECODER_RESULT_ERROR;
  while (step == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    std::size_t no_room = 0;
    step = BrotliDecoderDecompressStream(decoder.get(), &left, &next, &no_room, nullptr, nullptr);
    while (BrotliDecoderHasMoreOutput(decoder.get())) {
      std::size_t size = 0;
      const auto* piece = BrotliDecoderTakeOutput(decoder.get(), &size);
      plain.append(reinterpret_cast<const char*>(piece), size);
    }
  }
  if (step != BROTLI_DECODER_RESULT_SUCCESS) return fail("the asset cannot be decompressed");
  return plain;
}

}  // namespace

Result<AssetTable> AssetTable::read(std::string_view packed) {
  const auto index_end = packed.find('\n');
  if (index_end == packed.npos) return fail("the asset table has no index");
  const auto index = TRY(parse_json<std::vector<IndexEntry>>(packed.substr(0, index_end)));
  packed.remove_prefix(index_end + 1);
  AssetTable table;
  for (const auto& [key, size] : index) {
    if (size > packed.size()) return fail("the asset table ends within " + key);
    table.entries_[key] = packed.substr(0, size);
    packed.remove_prefix(size);
  }
  return table;
}

Result<Asset> AssetTable::find(const std::string& path) const {
  for (const auto& key : {path, path + ".html", path + "/index.html", std::string("/index.html")}) {
    if (const auto entry = entries_.find(key); entry != entries_.end()) {
      auto bytes = TRY(decompress(entry->second));
      return Asset{content_type(key), std::move(bytes)};
    }
  }
  return fail("asset not found: " + path);
}

}  // namespace orlint::webview
