#include "catalog/download.h"

#include "base/text.h"
#include "catalog/gzip.h"
#include "platform/http.h"

namespace orlint {
namespace {

using Clock = std::chrono::steady_clock;
using platform::ByteSink;
using platform::HttpHead;

constexpr int kMostRedirects = 10;

std::unexpected<std::string> request_failed(const std::string& cause) {
  return fail("Download failed: " + cause);
}

/// Only a whole body will do, so 204 and 206 are refused with the errors.
bool carries_file(const HttpHead& head) {
  return head.status == 200 || head.status == 203;
}

bool is_redirect(const HttpHead& head) {
  return head.status / 100 == 3 && !head.location.empty();
}

bool is_gzip(const HttpHead& head) {
  const auto encoding = trim_and_lower(head.content_encoding);
  return encoding == "gzip" || encoding == "x-gzip";
}

/// One request, whose body goes to `sink` only if it is the file.
Result<HttpHead> fetch(const Url& url, Clock::time_point deadline, const Download& request,
                       const ByteSink& sink) {
  HttpHead head;
  Result<void> file_ready;
  std::optional<GzipDecoder> gzip;
  auto outcome = platform::http_get(url, deadline, [&](const HttpHead& received) -> ByteSink {
    head = received;
    if (!carries_file(head)) return nullptr;
    if (request.on_file) file_ready = request.on_file();
    if (!file_ready) return nullptr;
    if (!is_gzip(head)) return sink;
    gzip.emplace();
    return [&](std::string_view piece) { return gzip->decode(piece, sink); };
  });
  TRY(file_ready);
  if (outcome && gzip) outcome = gzip->finish();
  if (outcome) return head;
  if (carries_file(head)) return fail("Download write failed: " + outcome.error());
  return request_failed(outcome.error());
}

}  // namespace

bool is_web_url(std::string_view text) {
  return text.starts_with("https://") || text.starts_with("http://");
}

Result<void> download(const Download& request, const ByteSink& sink) {
  const auto deadline = Clock::now() + request.time_limit;
  auto url = parse_url(request.url);
  for (int redirects = 0; redirects <= kMostRedirects; ++redirects) {
    if (!url || (url->scheme != "http" && url->scheme != "https") || url->authority.empty()) {
      return request_failed("not an http or https address");
    }
    if (request.needs_safe_transport && url->scheme != "https" && !url->is_loopback) {
      return fail("A checksum is required for a download over plain HTTP");
    }
    const auto head = TRY(fetch(*url, deadline, request, sink));
    if (carries_file(head)) return {};
    if (!is_redirect(head)) return request_failed("status code " + std::to_string(head.status));
    url = resolve_url(*url, head.location);
  }
  return request_failed("too many redirects");
}

}  // namespace orlint
