#pragma once

#include "platform/files.h"

namespace orlint {

/// A program on its way to its place, hashed and measured as it is written. Until `commit`,
/// whatever is in that place stays untouched.
class StagedBuild {
 public:
  /// `file_failure` stands in front of the text of every failure to create, flush or place the
  /// file.
  static Result<StagedBuild> create(const Path& target, const std::string& file_failure);

  Result<void> copy_from(const Path& source);

  /// `expected_sha256` may be empty; then the address must be https or on this machine. A build
  /// that arrives whole but differs from it fails with `mismatch_message`.
  Result<void> download_from(const std::string& url, const std::string& expected_sha256,
                             std::string_view mismatch_message);

  Result<void> commit() { return prefixed(file_failure_, file_.commit()); }

  const std::string& sha256() const { return sha256_; }
  std::uint64_t size() const { return size_; }

 private:
  StagedBuild(platform::StagedFile file, std::string file_failure)
      : file_(std::move(file)), file_failure_(std::move(file_failure)) {}

  Result<void> fill(const std::function<Result<void>(const platform::ByteSink&)>& stream);

  platform::StagedFile file_;
  std::string file_failure_;
  std::string sha256_;
  std::uint64_t size_ = 0;
};

}  // namespace orlint
