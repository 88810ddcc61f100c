#pragma once

#define ZLIB_CONST
#include <zlib.h>

#include "platform/files.h"

namespace orlint {

/// Decodes a gzip stream as its pieces arrive.
class GzipDecoder {
 public:
  GzipDecoder();
  GzipDecoder(const GzipDecoder&) = delete;
  GzipDecoder& operator=(const GzipDecoder&) = delete;
  ~GzipDecoder();

  Result<void> decode(std::string_view piece, const platform::ByteSink& sink);
  /// Fails when the stream stopped before its end.
  Result<void> finish() const;

 private:
  z_stream stream_{};
  std::string buffer_;
  bool at_end_ = false;
};

}  // namespace orlint
