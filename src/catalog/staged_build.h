#pragma once

#include "platform/files.h"

namespace orlint {

/// A program on its way to its place, hashed and measured as it is written. Until `commit`,
/// whatever is in that place stays untouched.
class StagedBuild {
 public:
  /// `file_failure` stands in front of the text of every failure to create, flush or place the
  /// file.
  StagedBuild(Path target, std::string file_failure)
      : target_(std::move(target)), file_failure_(std::move(file_failure)) {}

  Result<void> copy_from(const Path& source);

  /// `expected_sha256` may be empty; then the address must be https or on this machine. A build
  /// that arrives whole but differs from it fails with `mismatch_message`. The file is made only
  /// once the answer that carries the build has come, so that a failed request is told first.
  Result<void> download_from(const std::string& url, const std::string& expected_sha256,
                             std::string_view mismatch_message);

  Result<void> commit();

  const std::string& sha256() const { return sha256_; }
  std::uint64_t size() const { return size_; }

 private:
  /// Does nothing once there is a file.
  Result<void> create_file();
  Result<void> fill(const std::function<Result<void>(const platform::ByteSink&)>& stream);

  Path target_;
  std::string file_failure_;
  std::optional<platform::StagedFile> file_;
  std::string sha256_;
  std::uint64_t size_ = 0;
};

}  // namespace orlint
