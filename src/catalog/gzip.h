#pragma once

#include <memory>

#include "platform/files.h"

struct z_stream_s;

namespace orlint {

/// Decodes a gzip stream as its pieces arrive.
class GzipDecoder {
 public:
  GzipDecoder();

  Result<void> decode(std::string_view piece, const platform::ByteSink& sink);
  /// Fails when the stream stopped before its end.
  Result<void> finish() const;

 private:
  std::unique_ptr<z_stream_s, void (*)(z_stream_s*)> stream_;
  std::string buffer_;
  bool at_end_ = false;
};

}  // namespace orlint
