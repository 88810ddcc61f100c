#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/files.h"

// A program started from here inherits the environment but no file, lock or socket, and outlives
// the launcher.
namespace orlint::platform {

using ProcessId = std::uint32_t;

struct RunningProcess {
  ProcessId id;
  std::string program;  ///< The full path of its program file.
  /// Only from `list_processes_naming_files`: the full paths that its command line names, as an
  /// interpreter is named the script that it runs. None on Windows.
  std::vector<std::string> named_files = {};
};

/// Every process whose program file may be asked for; none if they cannot be listed.
std::vector<RunningProcess> list_processes();
/// The same, with what each one's command line names. Slower: only for a command that needs it.
std::vector<RunningProcess> list_processes_naming_files();

/// The form in which two paths of one program file are equal. On Windows that is without case,
/// with either separator, without the `\\?\` prefix and without separators at the end; on Linux
/// it is the path exactly as it is written.
std::string comparable_path(std::string_view path);

/// The system's failure for a program file that a running process uses.
std::unexpected<std::string> program_in_use();

enum class Termination { ended, not_opened, refused };

inline constexpr std::chrono::milliseconds kTerminationWait{5000};

/// Ends a process by force, and waits up to `kTerminationWait` for it to be gone.
Termination terminate_process(ProcessId id);

/// Starts `program` without arguments in `folder`, and does not wait for it.
Result<void> start_program(const Path& program, const Path& folder);

/// The same with administrator rights, for which Windows asks the user. Linux does not elevate.
Result<void> start_program_elevated(const Path& program, const Path& folder);

/// Runs an installer with "/S" and "/D=" followed by `folder`, and gives its exit code.
Result<std::int32_t> run_silent_installer(const Path& installer, const Path& folder);

/// The value of an environment variable; nothing when it is unset or empty.
std::optional<std::string> environment_value(const std::string& name);

}  // namespace orlint::platform
