#pragma once

#include <map>

#include "platform/process.h"

// Started programs are not tracked: they are found again by the path of their file.
namespace orlint {

/// The processes that ran at one moment. Listing them is the costly part, so one snapshot serves
/// any number of questions, and none is taken before the first.
class ProcessSnapshot {
 public:
  std::vector<platform::ProcessId> find_processes_by_exe(const std::string& program);
  bool is_product_running(const std::string& program);

 private:
  /// Under the comparable name of their program file.
  std::optional<std::multimap<std::string, platform::RunningProcess>> by_name_;
};

/// Fails as the system does for a running program while another process uses a file in the tree at
/// `folder`, as `platform::processes_using` finds them: on Linux also one that holds a file there
/// open or mapped, or whose command line names one, as an interpreter is named its script. The
/// system may not refuse to write to such a program (it is read-only, or has been replaced), so the
/// processes are asked, each time afresh.
Result<void> require_nothing_runs_from(const Path& folder);

/// Ends every process of that program. Succeeds if at least one was ended.
Result<void> close_processes(const std::string& program);

/// Starts a program in its own folder, and does not wait for it.
Result<void> start_executable(const Path& program, bool elevated);

}  // namespace orlint
