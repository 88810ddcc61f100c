#pragma once

#include <map>

#include "platform/process.h"

// Started programs are not tracked: they are found again by the path of their file.
namespace orlint {

/// The form in which two paths of the same program are equal.
std::string normalize_exe_path(std::string_view path);

/// The processes that ran at one moment. Listing them is the costly part, so one snapshot serves
/// any number of questions, and none is taken before the first.
class ProcessSnapshot {
 public:
  std::vector<platform::ProcessId> find_processes_by_exe(const std::string& program);
  bool is_product_running(const std::string& program);

 private:
  /// Under the lower-case name of their program file.
  std::optional<std::multimap<std::string, platform::RunningProcess>> by_name_;
};

/// Ends every process of that program. Succeeds if at least one was ended.
Result<void> close_processes(const std::string& program);

/// Starts a program in its own folder, and does not wait for it.
Result<void> start_executable(const Path& program, bool elevated);

}  // namespace orlint
