#include "catalog/staged_build.h"

#include "base/text.h"
#include "catalog/download.h"
#include "platform/digest.h"

namespace orlint {

using platform::ByteSink;

Result<void> StagedBuild::copy_from(const Path& source) {
  return fill([&](const ByteSink& sink) { return platform::stream_file(source, sink); });
}

Result<void> StagedBuild::download_from(const std::string& url, const std::string& expected_sha256,
                                        std::string_view mismatch_message) {
  const Download request{.url = url,
                         .time_limit = std::chrono::seconds(300),
                         .needs_safe_transport = expected_sha256.empty(),
                         .on_file = [&] { return create_file(); }};
  TRY(fill([&](const ByteSink& sink) { return download(request, sink); }));
  if (expected_sha256.empty() || equals_ignoring_ascii_case(expected_sha256, sha256_)) return {};
  return fail(std::string(mismatch_message));
}

Result<void> StagedBuild::commit() {
  TRY(create_file());
  return prefixed(file_failure_, file_->commit());
}

Result<void> StagedBuild::create_file() {
  if (file_) return {};
  auto file = TRY(
      prefixed(file_failure_, platform::StagedFile::create(target_, platform::FileMode::program)));
  file_.emplace(std::move(file));
  return {};
}

Result<void> StagedBuild::fill(const std::function<Result<void>(const ByteSink&)>& stream) {
  platform::Sha256 digest;
  TRY(stream([&](std::string_view piece) -> Result<void> {
    TRY(create_file());
    digest.update(piece);
    size_ += piece.size();
    return file_->write(piece);
  }));
  TRY(create_file());  // A build may be empty.
  sha256_ = digest.finish();
  return prefixed(file_failure_, file_->flush());
}

}  // namespace orlint
