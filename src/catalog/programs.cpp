#include "catalog/programs.h"

#include <algorithm>
#include <limits>

#include "base/text.h"
#include "base/time_stamp.h"
#include "catalog/install_transaction.h"
#include "store/path_component.h"

namespace orlint {
namespace {

/// The file name, unless it has no text form.
std::optional<std::string> text_name_of(const Path& path) {
  auto name = platform::path_text(path.filename());
  if (path.filename() != Path(name)) return std::nullopt;
  return name;
}

/// A name without a text form could not be kept in an install record.
bool has_program_name(const Path& path) {
  const auto name = text_name_of(path);
  return name && is_exe_name(*name) && !is_installer_name(*name) && !is_uninstaller_name(*name);
}

/// A file with a program's name, or a link of such a name to a file.
bool leads_to_program(const Path& path) {
  const auto info = platform::file_info(path);
  return info && info->is_file && has_program_name(path);
}

/// A folder whose name has no text form is searched.
bool is_installer_folder(const Path& folder) {
  const auto name = to_lower(text_name_of(folder).value_or(""));
  return name == "uninstall" || name.contains("nsis");
}

Texts candidate_names(const std::string& product_id, const std::string& product_name) {
  Texts names;
  if (product_id == "ferrymoth") names = {"FerryMoth.exe", "ferrymoth.exe", "ferry-moth.exe"};
  if (product_id == "cindermeter") {
    names = {"CinderMeter.exe", "cinder-meter.exe", "CinderMter.exe", "cindermeter.exe"};
  }
  // The name is the cloud's text, and must not lead out of the folder.
  for (const auto& name : {product_name + ".exe", product_id + ".exe"}) {
    if (is_plain_component(name)) names.push_back(name);
  }
  return names;
}

struct Search {
  Texts candidates;
  std::optional<Path> best;
  std::uint64_t best_score = 0;

  bool is_candidate(const Path& file) const {
    const auto name = text_name_of(file).value_or("");
    return std::ranges::any_of(candidates, [&](const std::string& candidate) {
      return equals_ignoring_ascii_case(candidate, name);
    });
  }
};

void find_launchable_exe(const Path& folder, Search& search) {
  for (const auto& entry : platform::list_folder(folder).value_or(std::vector<Path>())) {
    // What a link leads to may be anywhere, and is nothing that was installed here.
    if (platform::is_link(entry)) continue;
    const auto info = platform::file_info(entry).value_or(platform::FileInfo{});
    if (info.is_folder && !is_installer_folder(entry)) find_launchable_exe(entry, search);
    if (!info.is_file || !has_program_name(entry)) continue;
    if (search.is_candidate(entry)) {
      search.best = entry;
      search.best_score = std::numeric_limits<std::uint64_t>::max();
      return;
    }
    if (!search.best || info.size > search.best_score) {
      search.best = entry;
      search.best_score = info.size;
    }
  }
}

InstalledInfo adopted_record(const std::string& product_id) {
  return {.product_id = product_id,
          .version = std::string(kUnknownVersion),
          .installed_at = now_rfc3339()};
}

}  // namespace

bool is_exe_name(std::string_view filename) {
  return to_lower(filename).ends_with(".exe");
}

bool is_installer_name(std::string_view filename) {
  const auto name = to_lower(filename);
  return name.contains("-setup") || name.contains("_setup") || name.contains("setup.exe") ||
         name.contains("installer");
}

bool is_uninstaller_name(std::string_view filename) {
  const auto name = to_lower(filename);
  return name.contains("uninstall") || name.starts_with("unins");
}

bool is_launchable_exe(const Path& path) {
  return !platform::is_link(path) && leads_to_program(path);
}

bool is_installed_program(const StorePaths& paths, const Path& path, const Path& reached) {
  // Outside the data root the program is honoured as recorded: a link there, as a system's folders
  // often hold, is the way to it.
  if (!path.is_below(paths.root)) return leads_to_program(path);
  return is_launchable_exe(path) && reach_below(paths, reached, path).has_value();
}

std::optional<Path> locate_installed_exe(const Path& folder, const std::string& product_id,
                                         const std::string& product_name) {
  if (platform::is_link(folder)) return std::nullopt;
  Search search{.candidates = candidate_names(product_id, product_name)};
  for (const auto& name : search.candidates) {
    if (is_launchable_exe(folder / name)) return folder / name;
  }
  find_launchable_exe(folder, search);
  return search.best;
}

Result<std::optional<InstalledInfo>> resolve_installed_info(const StorePaths& paths,
                                                            const std::string& product_id,
                                                            const std::string& product_name) {
  if (!is_plain_component(product_id)) return std::nullopt;
  // What an install left half done must not be adopted, even if it cannot be undone just now.
  const bool is_settled = settle_install(paths, product_id).has_value();
  const auto record_path = installed_info_path(paths, product_id);
  // Settling reaches the install folder first, and what it has looked at is not looked at again.
  const auto reached = is_settled ? install_dir(paths, product_id) : Path();
  // A record that only a link leads to is another folder's, whatever it says.
  if (!is_settled && !reach(paths, record_path)) return std::nullopt;
  auto stored = TRY(load_installed_info(paths, product_id));
  // Nor is anything adopted in place of a record that is a link, which reads as none.
  if (!stored && platform::is_link(record_path)) return std::nullopt;
  if (stored && is_installed_program(paths, platform::local_path(stored->path), reached)) {
    return stored;
  }
  if (!is_settled) return std::nullopt;

  auto program =
      locate_installed_exe(installed_app_dir(paths, product_id), product_id, product_name);
  if (!program) {
    program = locate_installed_exe(install_dir(paths, product_id), product_id, product_name);
  }
  if (!program) {
    if (stored) ignore_failure(platform::remove_file(record_path));
    return std::nullopt;
  }
  auto record = stored.value_or(adopted_record(product_id));
  record.path = platform::path_text(*program);
  ignore_failure(save_installed_info(record_path, record));
  return record;
}

}  // namespace orlint
