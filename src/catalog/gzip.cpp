#include "catalog/gzip.h"

#include <new>

namespace orlint {

GzipDecoder::GzipDecoder() : buffer_(64 * 1024, '\0') {
  constexpr int kGzipFormat = 16 + MAX_WBITS;
  if (inflateInit2(&stream_, kGzipFormat) != Z_OK) throw std::bad_alloc();
}

GzipDecoder::~GzipDecoder() {
  inflateEnd(&stream_);
}

Result<void> GzipDecoder::decode(std::string_view piece, const platform::ByteSink& sink) {
  stream_.next_in = reinterpret_cast<const Bytef*>(piece.data());
  stream_.avail_in = static_cast<uInt>(piece.size());
  while (stream_.avail_in > 0 || (stream_.avail_out == 0 && !at_end_)) {
    if (at_end_) inflateReset(&stream_);  // A gzip stream may be several in a row.
    stream_.next_out = reinterpret_cast<Bytef*>(buffer_.data());
    stream_.avail_out = static_cast<uInt>(buffer_.size());
    const int status = inflate(&stream_, Z_NO_FLUSH);
    at_end_ = status == Z_STREAM_END;
    if (!at_end_ && status != Z_OK && status != Z_BUF_ERROR) return fail("corrupt gzip stream");
    TRY(sink({buffer_.data(), buffer_.size() - stream_.avail_out}));
  }
  return {};
}

Result<void> GzipDecoder::finish() const {
  if (!at_end_) return fail("incomplete gzip stream");
  return {};
}

}  // namespace orlint
