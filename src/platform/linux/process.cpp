#include "platform/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ranges>
#include <thread>

#include "base/text.h"
#include "platform/linux/posix.h"

namespace orlint::platform {
namespace {

using namespace std::chrono_literals;

/// Starts a program in a session of its own, with nothing of ours open and no signal held.
class Spawner {
 public:
  explicit Spawner(const Path& folder = {}) {
    posix_spawn_file_actions_init(&actions_);
    for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
      posix_spawn_file_actions_addopen(&actions_, standard, "/dev/null", O_RDWR, 0);
    }
    posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str());

    posix_spawnattr_init(&attributes_);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes_, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes_, &signals);
    posix_spawnattr_setflags(&attributes_,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  Spawner(const Spawner&) = delete;
  Spawner& operator=(const Spawner&) = delete;
  ~Spawner() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
  }

  /// `words` are the program and its arguments.
  Result<pid_t> spawn(std::vector<std::string> words) const {
    std::vector<char*> argv(words.size() + 1);
    std::ranges::transform(words, argv.begin(), [](auto& word) { return word.data(); });
    pid_t child = 0;
    const int error = posix_spawn(&child, argv[0], &actions_, &attributes_, argv.data(), environ);
    if (error != 0) return system_error(error);
    return child;
  }

 private:
  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attributes_{};
};

Result<std::int32_t> wait_for_exit(pid_t child) {
  int status = 0;
  TRY(check(uninterrupted([&] { return waitpid(child, &status, 0); })));
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

/// Nothing for a process that has ended, even if nobody has collected it yet.
std::optional<std::string> program_of(ProcessId id) {
  std::array<char, PATH_MAX> target;
  const auto link = "/proc/" + std::to_string(id) + "/exe";
  const auto length = readlink(link.c_str(), target.data(), target.size());
  if (length == -1) return std::nullopt;
  return to_valid_utf8({target.data(), static_cast<std::size_t>(length)});
}

/// The words of its command line that are full paths, and those that name a file in its current
/// folder or below, made full; for a word that leads through a link, also the file that it leads
/// to, as a script started through a link is named by the link. A word such as "1" is no file,
/// even there.
std::vector<std::string> files_named_by(ProcessId id) {
  namespace fs = std::filesystem;
  const auto folder = "/proc/" + std::to_string(id);
  const auto line = read_file(folder + "/cmdline");
  std::error_code error;
  const auto current = fs::read_symlink(folder + "/cwd", error);
  std::vector<std::string> files;
  for (const auto word : std::views::split(line.value_or(""), '\0')) {
    fs::path file(std::string_view(word.begin(), word.end()));
    if (file.empty()) continue;
    if (file.is_relative() && !current.empty()) {
      file = current / file;
      if (!fs::exists(fs::symlink_status(file, error))) continue;
    }
    if (!file.is_absolute()) continue;
    const auto& named = files.emplace_back(to_valid_utf8(file.lexically_normal().native()));
    // What /proc/self and /dev/fd lead to here is this process's own, not that one's.
    if (named.starts_with("/proc/") || named.starts_with("/dev/")) continue;
    const auto real = fs::canonical(file, error);
    if (!error && real != file) files.push_back(to_valid_utf8(real.native()));
  }
  return files;
}

std::vector<RunningProcess> list_processes(bool with_named_files) {
  std::vector<RunningProcess> processes;
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir("/proc"), closedir);
  while (const dirent* entry = listing ? readdir(listing.get()) : nullptr) {
    const std::string_view name = entry->d_name;
    ProcessId id = 0;
    if (std::from_chars(name.begin(), name.end(), id).ec != std::errc()) continue;
    auto program = program_of(id);
    if (!program) continue;
    processes.push_back({id, *std::move(program)});
    if (with_named_files) processes.back().named_files = files_named_by(id);
  }
  return processes;
}

}  // namespace

std::vector<RunningProcess> list_processes() {
  return list_processes(false);
}

// Only the processes whose program may be asked for, so those of this user, unless it is root.
std::vector<RunningProcess> list_processes_naming_files() {
  return list_processes(true);
}

std::string comparable_path(std::string_view path) {
  return std::string(path);
}

std::unexpected<std::string> program_in_use() {
  return system_error(ETXTBSY);
}

Termination terminate_process(ProcessId id) {
  if (kill(static_cast<pid_t>(id), SIGKILL) == -1) return Termination::not_opened;
  const auto deadline = std::chrono::steady_clock::now() + kTerminationWait;
  while (program_of(id) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(2ms);
  }
  return Termination::ended;
}

Result<void> start_program(const Path& program, const Path& folder) {
  const auto child = TRY(Spawner(folder).spawn({program.native()}));
  std::thread([child] { ignore_failure(wait_for_exit(child)); }).detach();
  return {};
}

Result<void> start_program_elevated(const Path& program, const Path& folder) {
  return start_program(program, folder);
}

Result<std::int32_t> run_silent_installer(const Path& installer, const Path& folder) {
  const auto child = TRY(Spawner().spawn({installer.native(), "/S", "/D=" + folder.native()}));
  return wait_for_exit(child);
}

std::optional<std::string> environment_value(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value || !*value) return std::nullopt;
  return value;
}

}  // namespace orlint::platform
