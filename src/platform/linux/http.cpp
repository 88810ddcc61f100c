#include "platform/http.h"

#include <curl/curl.h>

#include <array>
#include <exception>
#include <memory>

namespace orlint::platform {
namespace {

struct Transfer {
  CURL* curl;
  const HttpHeadHandler& on_head;
  std::optional<ByteSink> sink;  ///< Set once the head has been handed over.
  Result<void> written;
  std::exception_ptr thrown;  ///< Carried around libcurl, which must not be unwound.
};

std::string header_value(CURL* curl, const char* name) {
  curl_header* header = nullptr;
  const auto found = curl_easy_header(curl, name, 0, CURLH_HEADER, -1, &header);
  return found == CURLHE_OK ? header->value : "";
}

const ByteSink& sink_of(Transfer& transfer) {
  if (transfer.sink) return *transfer.sink;
  long status = 0;
  curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
  return transfer.sink.emplace(
      transfer.on_head({.status = static_cast<int>(status),
                        .location = header_value(transfer.curl, "Location"),
                        .content_encoding = header_value(transfer.curl, "Content-Encoding")}));
}

std::size_t on_body(char* bytes, std::size_t, std::size_t count, void* context) {
  auto& transfer = *static_cast<Transfer*>(context);
  try {
    const auto& sink = sink_of(transfer);
    if (sink) transfer.written = sink({bytes, count});
    if (sink && transfer.written) return count;
  } catch (...) {
    transfer.thrown = std::current_exception();
  }
  return CURL_WRITEFUNC_ERROR;
}

}  // namespace

Result<void> http_get(const Url& url, std::chrono::steady_clock::time_point deadline,
                      const HttpHeadHandler& on_head) {
  const std::unique_ptr<CURL, void (*)(CURL*)> owner(curl_easy_init(), curl_easy_cleanup);
  CURL* curl = owner.get();
  if (!curl) return fail(curl_easy_strerror(CURLE_FAILED_INIT));

  Transfer transfer{curl, on_head};
  std::array<char, CURL_ERROR_SIZE> detail{};
  curl_easy_setopt(curl, CURLOPT_URL, url.text.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  if (url.is_loopback) curl_easy_setopt(curl, CURLOPT_PROXY, "");
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip");
  curl_easy_setopt(curl, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long{milliseconds_until(deadline)});
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 256L * 1024);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail.data());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);

  const auto code = curl_easy_perform(curl);
  if (transfer.thrown) std::rethrow_exception(transfer.thrown);
  // An answer of which no body arrived has not shown its head yet.
  if (code == CURLE_OK || code == CURLE_PARTIAL_FILE) sink_of(transfer);
  if (code == CURLE_OK || code == CURLE_WRITE_ERROR) return transfer.written;
  return fail(detail.front() ? detail.data() : curl_easy_strerror(code));
}

}  // namespace orlint::platform
