#include "catalog/self_update.h"

#include <thread>

#include "base/text.h"
#include "catalog/download.h"
#include "catalog/processes.h"
#include "catalog/staged_build.h"

namespace orlint {
namespace {

using namespace std::chrono;

Result<Path> update_installer_path() {
  const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
  const auto folder = TRY(platform::temp_folder());
  return folder / ("OrlintLauncher_update_" + std::to_string(now.count()) + ".exe");
}

/// The pause lets the answer reach the page, which then tells the user.
void exit_after_update(const AppHandle& app) {
  std::this_thread::sleep_for(700ms);
  app.exit(0);
}

}  // namespace

Result<void> apply_launcher_update(const AppHandle& app, const std::string& download_url,
                                   const OptionalText& expected_sha256) {
  const auto url = TRY(or_fail(non_blank(download_url), "Download URL is missing"));
  if (!is_web_url(url)) return fail("Invalid download URL");

  constexpr auto kTempFailure = "Temp write failed: ";
  const auto installer = TRY(prefixed(kTempFailure, update_installer_path()));
  StagedBuild build(installer, kTempFailure);
  TRY(build.download_from(url, trim(expected_sha256.value_or("")),
                          "Downloaded installer failed checksum verification"));
  TRY(build.commit());

  TRY(start_executable(installer, false));
  std::thread(exit_after_update, app).detach();
  return {};
}

}  // namespace orlint
