#include "catalog/processes.h"

#include <algorithm>
#include <set>

namespace orlint {
namespace {

using platform::ProcessId;
using platform::RunningProcess;

std::string comparable_name(std::string_view path) {
  const auto comparable = platform::comparable_path(path);
  return comparable.substr(comparable.find_last_of(Path::kSeparator) + 1);
}

std::multimap<std::string, RunningProcess> list_processes_by_name() {
  std::multimap<std::string, RunningProcess> by_name;
  for (auto& process : platform::list_processes()) {
    auto name = comparable_name(process.program);
    by_name.emplace(std::move(name), std::move(process));
  }
  return by_name;
}

/// The system names a running program by its real path, whatever link it was started through.
std::string real_exe_path(const std::string& program) {
  const auto path = platform::local_path(program);
  return platform::comparable_path(platform::path_text(platform::real_path(path).value_or(path)));
}

Result<void> close_process(ProcessId id) {
  const auto termination = platform::terminate_process(id);
  if (termination == platform::Termination::ended) return {};
  const bool was_opened = termination == platform::Termination::refused;
  return fail((was_opened ? "Could not close process " : "Could not open process ") +
              std::to_string(id));
}

}  // namespace

std::vector<ProcessId> ProcessSnapshot::find_processes_by_exe(const std::string& program) {
  std::vector<ProcessId> ids;
  const auto as_given = platform::comparable_path(program);
  if (as_given.empty()) return ids;
  if (!by_name_) by_name_ = list_processes_by_name();
  const auto real = real_exe_path(program);
  // A link may bear another name than the file that the system names.
  for (const auto& name : std::set{comparable_name(program), comparable_name(real)}) {
    const auto [first, last] = by_name_->equal_range(name);
    for (const auto& [_, process] : std::ranges::subrange(first, last)) {
      const auto running = platform::comparable_path(process.program);
      if (running == as_given || running == real) ids.push_back(process.id);
    }
  }
  return ids;
}

bool ProcessSnapshot::is_product_running(const std::string& program) {
  return !find_processes_by_exe(program).empty();
}

Result<void> require_nothing_runs_from(const Path& folder) {
  if (!platform::processes_using(folder).empty()) return platform::program_in_use();
  return {};
}

Result<void> close_processes(const std::string& program) {
  Result<void> outcome = fail("App is not running");
  for (const auto id : ProcessSnapshot().find_processes_by_exe(program)) {
    auto closed = close_process(id);
    if (!outcome) outcome = std::move(closed);
  }
  return outcome;
}

Result<void> start_executable(const Path& program, bool elevated) {
  const auto folder = program.has_parent_path() ? program.parent_path() : Path(".");
  if (!elevated) return prefixed("Failed to launch: ", platform::start_program(program, folder));
  return prefixed("Failed to launch as admin: ", platform::start_program_elevated(program, folder));
}

}  // namespace orlint
