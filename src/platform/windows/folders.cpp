#include "base/identity.h"
#include "platform/files.h"
#include "platform/windows/win32.h"

#include <shlobj.h>

namespace orlint::platform {
namespace {

Result<Path> app_folder_in(const KNOWNFOLDERID& known_folder) {
  wchar_t* folder = nullptr;
  const HRESULT result = SHGetKnownFolderPath(known_folder, 0, nullptr, &folder);
  const Owned<wchar_t*, CoTaskMemFree> owner(folder);
  if (FAILED(result)) return fail("unknown path");
  return Path(folder) / kAppIdentifier;
}

}  // namespace

Result<Path> app_data_folder() {
  return app_folder_in(FOLDERID_RoamingAppData);
}

Result<Path> app_local_data_folder() {
  return app_folder_in(FOLDERID_LocalAppData);
}

Result<Path> temp_folder() {
  return ask_path([](wchar_t* buffer) { return GetTempPathW(kLongestPath - 1, buffer); });
}

Result<Path> program_path() {
  return ask_path(
      [](wchar_t* buffer) { return GetModuleFileNameW(nullptr, buffer, kLongestPath); });
}

}  // namespace orlint::platform
