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
};

/// Every process whose program file may be asked for; none if they cannot be listed.
std::vector<RunningProcess> list_processes();

/// The form in which two paths of one program file are equal. On Windows that is without case,
/// with either separator, without the `\\?\` prefix and without separators at the end; on Linux
/// it is the path exactly as it is written.
std::string comparable_path(std::string_view path);

/// The processes other than this one that use a file below `folder`, named as given or by its real
/// path: whose program file lies there, or lay there before it was deleted, and on Linux also those
/// that hold a file there open or mapped, or whose command line names a file there (not a folder),
/// as an interpreter is named its script; a relative word is taken from the process's current
/// folder. This one opens files there only to install or delete them. On Linux only the processes
/// of this user are seen, unless it is root.
///
/// Nothing is looked up on disk on a process's behalf but whether such a word names a file below
/// `folder`, and that through no link and into no other file system: what the system has resolved
/// for each process is taken as it stands, so that a disk that does not answer holds up no look.
std::vector<ProcessId> processes_using(const Path& folder);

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
