#include "platform/files.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>

#include "base/text.h"

namespace orlint::platform {
namespace {

constexpr std::size_t kPieceSize = 64 * 1024;

// Windows refuses to replace a file that is open, so our own readers and savers take turns.
std::mutex replacing;

}  // namespace

Path local_path(std::string_view text) {
  if (text.contains('\0')) return {};
  auto spelling = to_valid_utf8(text);
  std::ranges::replace(spelling, '\\', Path::kSeparator);
  return spelling;
}

bool path_exists(const Path& path) {
  return file_info(path).has_value();
}

std::unexpected<std::string> not_a_regular_file(const Path& path) {
  return fail(path_text(path) + " is not a regular file");
}

namespace {

/// Reads no more than the file had when it was opened, so that one that grows while it is read
/// cannot fill the memory.
Result<void> stream_open_file(File& file, const ByteSink& sink) {
  const auto size = file.opened_size();
  const bool is_bounded = size > 0;
  const auto buffer = std::make_unique_for_overwrite<char[]>(kPieceSize);
  for (auto left = size; !is_bounded || left > 0;) {
    const auto room = is_bounded ? std::min<std::uint64_t>(left, kPieceSize) : kPieceSize;
    const auto piece = TRY(file.read({buffer.get(), static_cast<std::size_t>(room)}));
    if (piece.empty()) return {};
    left -= is_bounded ? piece.size() : 0;
    TRY(sink(piece));
  }
  return {};
}

}  // namespace

Result<void> stream_file(const Path& path, const ByteSink& sink) {
  auto file = TRY(File::open(path));
  return stream_open_file(file, sink);
}

Result<std::string> read_file(const Path& path) {
  return read_file(path, std::numeric_limits<std::uint64_t>::max());
}

Result<std::string> read_file(const Path& path, std::uint64_t most_bytes) {
  const auto too_large = [&] { return fail(path_text(path) + " is too large"); };
  const std::scoped_lock lock(replacing);
  auto file = TRY(File::open(path));
  if (file.opened_size() > most_bytes) return too_large();
  std::string bytes;
  bytes.reserve(file.opened_size());
  // A file that gives its size as 0 is read to its end, which the bound keeps in sight too.
  TRY(stream_open_file(file, [&](std::string_view piece) -> Result<void> {
    if (piece.size() > most_bytes - bytes.size()) return too_large();
    bytes += piece;
    return {};
  }));
  return bytes;
}

Path staged_path(const Path& target) {
  // The name is fixed so that what a killed process left behind goes with the next attempt.
  return target + ".part";
}

Result<StagedFile> StagedFile::create(const Path& target, FileMode mode) {
  auto staged = staged_path(target);
  TRY(remove_file(staged));
  auto file = TRY(File::create(staged, mode));
  return StagedFile(target, std::move(staged), std::move(file));
}

StagedFile::StagedFile(Path target, Path staged, File file)
    : target_(std::move(target)), staged_(std::move(staged)), file_(std::move(file)) {}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : StagedFile(std::move(other.target_), std::exchange(other.staged_, {}),
                 std::move(other.file_)) {}

StagedFile::~StagedFile() {
  file_.close();
  if (!staged_.empty()) ignore_failure(remove_file(staged_));
}

Result<void> StagedFile::commit() {
  TRY(file_.flush());
  file_.close();
  const std::scoped_lock lock(replacing);
  TRY(move_path(staged_, target_));
  staged_ = {};
  return {};
}

Result<StagedFile> stage_file(const Path& path, std::string_view bytes, FileMode mode) {
  TRY(create_folders(path.parent_path()));
  auto staged = TRY(StagedFile::create(path, mode));
  TRY(staged.write(bytes));
  TRY(staged.flush());
  return staged;
}

Result<void> write_file(const Path& path, std::string_view bytes, FileMode mode) {
  return TRY(stage_file(path, bytes, mode)).commit();
}

Result<void> copy_file(const Path& from, const Path& to) {
  auto staged = TRY(StagedFile::create(to));
  TRY(stream_file(from, [&](std::string_view piece) { return staged.write(piece); }));
  return staged.commit();
}

}  // namespace orlint::platform
