#include "platform/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ranges>
#include <system_error>
#include <thread>
#include <utility>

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

/// The text of a link below `folder`, as the kernel keeps it for a process: "exe", "cwd" or an
/// entry of "fd" name what they lead to without a look at its disk.
std::optional<std::string> link_text(int folder, const char* name) {
  std::array<char, PATH_MAX> target;
  const auto length = readlinkat(folder, name, target.data(), target.size());
  if (length == -1) return std::nullopt;
  return std::string(target.data(), static_cast<std::size_t>(length));
}

/// Nothing for a process that has ended, even if nobody has collected it yet.
std::optional<std::string> program_of(ProcessId id) {
  const auto program = link_text(AT_FDCWD, ("/proc/" + std::to_string(id) + "/exe").c_str());
  if (!program) return std::nullopt;
  return to_valid_utf8(*program);
}

void for_each_process(const std::function<void(ProcessId)>& look) {
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir("/proc"), closedir);
  while (const dirent* entry = listing ? readdir(listing.get()) : nullptr) {
    const std::string_view name = entry->d_name;
    ProcessId id = 0;
    if (std::from_chars(name.begin(), name.end(), id).ec == std::errc()) look(id);
  }
}

/// Puts all of a file below `folder` into `text`; false if it cannot be read.
bool read_into(std::string& text, int folder, const char* name) {
  text.clear();
  const Descriptor file(openat(folder, name, O_RDONLY | O_CLOEXEC));
  if (!file) return false;
  std::array<char, 16384> buffer;
  for (;;) {
    const auto count =
        uninterrupted([&] { return read(file.get(), buffer.data(), buffer.size()); });
    if (count <= 0) return count == 0;
    text.append(buffer.data(), static_cast<std::size_t>(count));
  }
}

/// The path in a line of /proc/<pid>/maps, in its form there; empty for memory that maps no file.
std::string_view mapped_path(std::string_view line) {
  // The address, the permissions, the offset, the device and the inode come first.
  std::size_t at = 0;
  for (int field = 0; field < 4 && at != std::string_view::npos; ++field) {
    at = line.find(' ', at);
    if (at != std::string_view::npos) ++at;
  }
  const auto inode_end = line.find(' ', at);
  if (inode_end == std::string_view::npos || line.substr(at, inode_end - at) == "0") return {};
  const auto path = line.find_first_not_of(' ', inode_end);
  return path == std::string_view::npos ? std::string_view() : line.substr(path);
}

/// As /proc/<pid>/maps writes a path: with "\012" for a line break.
std::string in_maps_form(std::string_view path) {
  std::string written;
  for (const char letter : path) {
    if (letter == '\n') {
      written += "\\012";
    } else {
      written += letter;
    }
  }
  return written;
}

/// The spellings of a folder in one form of the kernel's.
struct Spellings {
  std::vector<std::string> prefixes;  ///< Each with a separator at its end.
  std::vector<std::string> names;     ///< The last component of each.

  /// Whether a full path lies below. A file deleted while it is in use is named with " (deleted)"
  /// after its path, and so still lies below.
  bool hold(std::string_view path) const {
    return std::ranges::any_of(prefixes,
                               [&](const auto& prefix) { return path.starts_with(prefix); });
  }

  /// Whether `text` holds the folder's name, as all that lies below does.
  bool are_named_in(std::string_view text) const {
    return std::ranges::any_of(names, [&](const auto& name) { return text.contains(name); });
  }

  void add(std::string_view folder, std::string_view name) {
    prefixes.push_back(std::string(folder) + '/');
    names.emplace_back(name);
  }
};

/// The folder whose use `processes_using` looks for, as the kernel names what lies below it.
class UsedFolder {
 public:
  explicit UsedFolder(const Path& folder)
      : folder_(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {
    add(folder.native());
    if (const auto real = real_path(folder)) add(real->native());
  }

  /// Whether the link text of a process's program or of a file that it holds lies below.
  bool holds(std::string_view path) const { return as_written_.hold(path); }

  /// Whether some line of /proc/<pid>/maps may name a file below; `has_mapped` tells.
  bool may_have_mapped(std::string_view maps) const { return in_maps_.are_named_in(maps); }
  bool has_mapped(std::string_view path) const { return in_maps_.hold(path); }

  /// Whether a word of a command line names something below other than a folder: a full path as it
  /// is written, another from `current`, the process's current folder.
  bool names_file(std::string_view word, const std::optional<std::string>& current) const {
    const bool is_full = word.starts_with('/');
    if (!is_full && !current) return false;
    // Neither "." nor ".." brings in a name, so a path below the folder holds the folder's name.
    if (!as_written_.are_named_in(word) && (is_full || !as_written_.are_named_in(*current))) {
      return false;
    }
    std::string path(is_full ? "" : *current);
    if (!path.empty() && !path.ends_with('/')) path += '/';
    path += word;
    const auto normal = std::filesystem::path(path).lexically_normal().native();
    for (const auto& prefix : as_written_.prefixes) {
      if (normal.starts_with(prefix)) return is_file_below(normal.substr(prefix.size()));
    }
    return false;
  }

 private:
  void add(const std::string& folder) {
    const auto trimmed = std::string_view(folder).substr(0, folder.find_last_not_of('/') + 1);
    const auto name = trimmed.substr(trimmed.find_last_of('/') + 1);
    as_written_.add(trimmed, name);
    in_maps_.add(in_maps_form(trimmed), in_maps_form(name));
  }

  /// Looks at the folder's own disk only: no link is followed, and no mount entered.
  bool is_file_below(const std::string& relative) const {
    open_how how{.flags = O_PATH | O_NOFOLLOW | O_CLOEXEC,
                 .resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_XDEV};
    const Descriptor file(
        folder_ ? syscall(SYS_openat2, folder_.get(), relative.c_str(), &how, sizeof how) : -1);
    struct stat info{};
    return file && fstat(file.get(), &info) == 0 && !S_ISDIR(info.st_mode);
  }

  Descriptor folder_;
  Spellings as_written_;
  Spellings in_maps_;
};

bool holds_open(int process, const UsedFolder& folder) {
  Descriptor descriptors(openat(process, "fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(
      descriptors ? fdopendir(descriptors.get()) : nullptr, closedir);
  if (!listing) return false;
  const int entries = descriptors.release();
  while (const dirent* entry = readdir(listing.get())) {
    if (entry->d_name[0] == '.') continue;
    const auto file = link_text(entries, entry->d_name);
    if (file && folder.holds(*file)) return true;
  }
  return false;
}

bool names_on_command_line(int process, const UsedFolder& folder, std::string& text) {
  if (!read_into(text, process, "cmdline")) return false;
  std::optional<std::string> current;
  bool has_read_current = false;
  for (const auto word : std::views::split(text, '\0')) {
    const std::string_view written(word.begin(), word.end());
    if (written.empty()) continue;
    if (!written.starts_with('/') && !std::exchange(has_read_current, true)) {
      current = link_text(process, "cwd");
    }
    if (folder.names_file(written, current)) return true;
  }
  return false;
}

bool has_mapped(int process, const UsedFolder& folder, std::string& text) {
  if (!read_into(text, process, "maps") || !folder.may_have_mapped(text)) return false;
  return std::ranges::any_of(std::views::split(text, '\n'), [&](const auto line) {
    return folder.has_mapped(mapped_path(std::string_view(line.begin(), line.end())));
  });
}

/// `text` is room for what is read.
bool uses(ProcessId id, const UsedFolder& folder, std::string& text) {
  const auto path = "/proc/" + std::to_string(id);
  const Descriptor process(open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  const auto program = process ? link_text(process.get(), "exe") : std::nullopt;
  if (!program) return false;
  return folder.holds(*program) || holds_open(process.get(), folder) ||
         names_on_command_line(process.get(), folder, text) ||
         has_mapped(process.get(), folder, text);
}

}  // namespace

std::vector<RunningProcess> list_processes() {
  std::vector<RunningProcess> processes;
  for_each_process([&](ProcessId id) {
    if (auto program = program_of(id)) processes.push_back({id, *std::move(program)});
  });
  return processes;
}

std::string comparable_path(std::string_view path) {
  return std::string(path);
}

std::vector<ProcessId> processes_using(const Path& folder) {
  const UsedFolder used(folder);
  std::vector<ProcessId> ids;
  const auto self = static_cast<ProcessId>(getpid());
  for_each_process([&](ProcessId id) {
    if (id != self) ids.push_back(id);
  });
  // Each process takes a dozen questions to the kernel, so a few threads share them.
  const auto shares = std::clamp(std::thread::hardware_concurrency(), 1U, 8U);
  std::vector<std::vector<ProcessId>> found(shares);
  const auto look_at_share = [&](unsigned share) {
    std::string text;
    for (auto at = std::size_t{share}; at < ids.size(); at += shares) {
      if (uses(ids[at], used, text)) found[share].push_back(ids[at]);
    }
  };
  {
    std::vector<std::jthread> lookers;
    for (unsigned share = 1; share < shares; ++share) {
      try {
        lookers.emplace_back(look_at_share, share);
      } catch (const std::system_error&) {
        look_at_share(share);
      }
    }
    look_at_share(0);
  }
  for (const auto& share : found | std::views::drop(1)) {
    found[0].insert(found[0].end(), share.begin(), share.end());
  }
  return found[0];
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
