#pragma once

#include <chrono>

#include "platform/files.h"

namespace orlint {

struct Download {
  std::string url;
  std::chrono::milliseconds time_limit;  ///< For the whole, redirects included.
  /// For a program that no checksum will vouch for: every hop must be https or stay on this
  /// machine.
  bool needs_safe_transport = false;
  /// Called once the answer that carries the file has come, before its body. Its failure ends the
  /// download as it stands.
  std::function<Result<void>()> on_file;
};

/// Whether `text` begins with "https://" or "http://", in lower case.
bool is_web_url(std::string_view text);

/// Hands the body at a URL to `sink` as it arrives, following redirects and decoding gzip. A
/// failure before the body begins with "Download failed: "; one within it with "Download write
/// failed: ".
Result<void> download(const Download& request, const platform::ByteSink& sink);

}  // namespace orlint
