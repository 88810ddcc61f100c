#include "store/progress.h"

#include <algorithm>

#include "base/json_writer.h"
#include "store/messages.h"

namespace orlint {

void report_progress(const AppHandle& app, const std::string& product_id, std::uint8_t percent,
                     const std::string& stage) {
  app.emit("install-progress", to_json(InstallProgress{product_id, percent, stage}));
}

Result<void> copy_with_progress(const AppHandle& app, const std::string& product_id,
                                const Path& source, const Path& destination) {
  const auto report_share = [&](std::uint64_t share) {
    const auto percent = 10 + std::min<std::uint64_t>(share, 100) * 80 / 100;
    report_progress(app, product_id, static_cast<std::uint8_t>(percent), "copying");
  };
  TRY(platform::create_folders(destination.parent_path()));
  const auto total = std::max<std::uint64_t>(TRY(platform::file_info(source)).size, 1);
  auto copy = TRY(platform::StagedFile::create(destination, platform::FileMode::program));

  std::uint64_t copied = 0;
  TRY(platform::stream_file(source, [&](std::string_view piece) -> Result<void> {
    TRY(copy.write(piece));
    const auto share_before = copied * 100 / total;
    copied += piece.size();
    if (const auto share = copied * 100 / total; share != share_before) report_share(share);
    return {};
  }));
  TRY(copy.commit());
  report_share(100);
  return {};
}

}  // namespace orlint
