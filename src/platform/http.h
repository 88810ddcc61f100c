#pragma once

#include <algorithm>
#include <chrono>

#include "base/url.h"
#include "platform/files.h"

namespace orlint::platform {

struct HttpHead {
  int status = 0;
  std::string location;
  std::string content_encoding;
};

/// Looks at the head of an answer and gives the sink for its body, or an empty one to hang up.
using HttpHeadHandler = std::function<ByteSink(const HttpHead&)>;

/// One GET over http or https, with verified certificates, no credentials, and the system's proxy
/// for all but loopback hosts. It offers gzip, but neither decodes it nor follows a redirect.
/// Fails when the connection does, when the body is shorter than announced, at `deadline`, or with
/// the sink's failure.
Result<void> http_get(const Url& url, std::chrono::steady_clock::time_point deadline,
                      const HttpHeadHandler& on_head);

/// At least 1, since the clients take 0 for "no limit".
inline int milliseconds_until(std::chrono::steady_clock::time_point deadline) {
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return std::max(static_cast<int>(left.count()), 1);
}

}  // namespace orlint::platform
