#include "catalog/staged_build.h"

#include "base/text.h"
#include "catalog/download.h"
#include "platform/digest.h"

namespace orlint {

using platform::ByteSink;

Result<StagedBuild> StagedBuild::create(const Path& target, const std::string& file_failure) {
  auto file = TRY(
      prefixed(file_failure, platform::StagedFile::create(target, platform::FileMode::program)));
  return StagedBuild(std::move(file), file_failure);
}

Result<void> StagedBuild::copy_from(const Path& source) {
  return fill([&](const ByteSink& sink) { return platform::stream_file(source, sink); });
}

Result<void> StagedBuild::download_from(const std::string& url, const std::string& expected_sha256,
                                        std::string_view mismatch_message) {
  const Download request{.url = url,
                         .time_limit = std::chrono::seconds(300),
                         .needs_safe_transport = expected_sha256.empty()};
  TRY(fill([&](const ByteSink& sink) { return download(request, sink); }));
  if (expected_sha256.empty() || equals_ignoring_ascii_case(expected_sha256, sha256_)) return {};
  return fail(std::string(mismatch_message));
}

Result<void> StagedBuild::fill(const std::function<Result<void>(const ByteSink&)>& stream) {
  platform::Sha256 digest;
  TRY(stream([&](std::string_view piece) {
    digest.update(piece);
    size_ += piece.size();
    return file_.write(piece);
  }));
  sha256_ = digest.finish();
  return prefixed(file_failure_, file_.flush());
}

}  // namespace orlint
