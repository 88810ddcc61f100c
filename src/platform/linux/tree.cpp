#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_change.h"
#include "platform/files.h"
#include "platform/linux/posix.h"

// A tree is deleted and looked through by descriptors alone: each folder is opened from its
// parent's descriptor without following a link, and changed and listed through its own, so that a
// folder swapped for a link meanwhile leads nowhere outside the tree. A folder on another file
// system, or on another mount of this one, is never entered: what is mounted inside stays as it is.
namespace orlint::platform {
namespace {

/// Each level keeps its folder open, so a deeper one is not entered, well before the process runs
/// out of descriptors.
constexpr int kDeepest = 256;

/// The file system that a folder is on, and the mount of it through which it is reached.
struct Place {
  dev_t device;
  std::uint64_t mount;  ///< 0 where the system does not tell it.

  bool operator==(const Place&) const = default;
};

struct Look {
  mode_t type;  ///< As in `st_mode`.
  mode_t mode;
  uid_t owner;
  Place place;
};

/// `name` in `folder` itself, link or not, as the system has it at hand: a remote file system's
/// server is not asked, so that a hung one holds nothing up.
std::expected<Look, int> look_at(int folder, const char* name, int flags = 0) {
  struct statx info{};
  constexpr unsigned kWanted = STATX_TYPE | STATX_MODE | STATX_UID | STATX_MNT_ID;
  if (statx(folder, name, flags | AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC, kWanted, &info) != 0) {
    return std::unexpected(errno);
  }
  const auto mount = (info.stx_mask & STATX_MNT_ID) != 0 ? info.stx_mnt_id : 0;
  return Look{.type = static_cast<mode_t>(info.stx_mode & S_IFMT),
              .mode = static_cast<mode_t>(info.stx_mode & 07777),
              .owner = info.stx_uid,
              .place = {.device = makedev(info.stx_dev_major, info.stx_dev_minor), .mount = mount}};
}

struct Tree {
  Place place;  ///< That of the folder which holds the tree's top.
  uid_t user = geteuid();
};

struct Entry {
  std::string name;
  mode_t type;  ///< 0 where the listing does not tell it.
};

/// Changes the mode of what `path`, a path descriptor, holds: such a descriptor takes no mode
/// change of its own, but its link in /proc leads to that folder whatever is done to its name.
bool change_mode(int path, mode_t mode) {
  return chmod(("/proc/self/fd/" + std::to_string(path)).c_str(), mode) == 0;
}

enum class Opening {
  for_deletion,  ///< Gives the owner every access, for good.
  for_look,      ///< Gives the owner read and search access, only if it lacks one, for a while.
};

/// A folder of a tree, open for listing. Only one of the user's own that lacks the owner's
/// access is opened up.
class Folder {
 public:
  /// Fails with the system's error number; with ENOTDIR for a link, with EXDEV for a folder on
  /// another place than the tree's.
  static std::expected<Folder, int> open(int holder, const char* name, const Tree& tree,
                                         Opening opening);

  int descriptor() const { return dirfd(listing_.get()); }

  Result<std::vector<Entry>> entries() const {
    std::vector<Entry> entries;
    for (;;) {
      errno = 0;  // Which the end of the listing leaves as it is.
      const dirent* entry = readdir(listing_.get());
      if (!entry) break;
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      entries.push_back({std::string(name), static_cast<mode_t>(DTTOIF(entry->d_type))});
    }
    if (errno != 0) return system_error();
    return entries;
  }

  Folder(Folder&&) = default;
  Folder& operator=(Folder&&) = delete;
  ~Folder() {
    if (listing_ && mode_before_) fchmod(descriptor(), *mode_before_);
  }

 private:
  Folder(DIR* listing, std::optional<mode_t> mode_before)
      : listing_(listing, closedir), mode_before_(mode_before) {}

  std::unique_ptr<DIR, int (*)(DIR*)> listing_;
  std::optional<mode_t> mode_before_;  ///< What to put back, for a look.
};

std::expected<Folder, int> Folder::open(int holder, const char* name, const Tree& tree,
                                        Opening opening) {
  // A path descriptor needs no access to the folder itself, and opens nothing on the disk.
  const Descriptor path(openat(holder, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (path.get() == -1) return std::unexpected(errno);
  const auto look = look_at(path.get(), "", AT_EMPTY_PATH);
  if (!look) return std::unexpected(look.error());
  if (look->place != tree.place) return std::unexpected(EXDEV);

  const mode_t needed = opening == Opening::for_deletion ? S_IRWXU : S_IRUSR | S_IXUSR;
  const bool may_open_up = look->owner == tree.user && (look->mode & needed) != needed;
  const auto open_listing = [&] {
    return openat(path.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  };
  int listing = open_listing();
  bool is_opened_up = false;
  if (listing == -1 && errno == EACCES && may_open_up) {
    if (!change_mode(path.get(), look->mode | needed)) return std::unexpected(EACCES);
    is_opened_up = true;
    listing = open_listing();
  } else if (listing != -1 && may_open_up && opening == Opening::for_deletion) {
    is_opened_up = fchmod(listing, look->mode | needed) == 0;
  }
  const std::optional<mode_t> mode_before =
      is_opened_up && opening == Opening::for_look ? std::optional(look->mode) : std::nullopt;
  DIR* const stream = listing == -1 ? nullptr : fdopendir(listing);
  if (!stream) {
    const int error = errno;
    if (listing != -1) close(listing);
    if (mode_before) change_mode(path.get(), *mode_before);
    return std::unexpected(error);
  }
  return Folder(stream, mode_before);
}

/// The type of `entry` in `folder`, as listed or else as looked up; 0 for a missing one.
mode_t type_of(int folder, const Entry& entry) {
  if (entry.type != 0) return entry.type;
  const auto look = look_at(folder, entry.name.c_str());
  return look ? look->type : 0;
}

Result<void> remove_entry(int holder, const Entry& entry, const Tree& tree, int depth);

/// Removes all in `folder`, going past what cannot go. The first failure.
Result<void> empty_folder(const Folder& folder, const Tree& tree, int depth) {
  Result<void> outcome;
  for (const auto& entry : TRY(folder.entries())) {
    auto removal = remove_entry(folder.descriptor(), entry, tree, depth + 1);
    if (outcome) outcome = std::move(removal);
  }
  return outcome;
}

Result<void> remove_folder(int holder, const std::string& name, const Tree& tree, int depth) {
  if (depth == kDeepest) return system_error(ENAMETOOLONG);
  auto folder = Folder::open(holder, name.c_str(), tree, Opening::for_deletion);
  if (!folder) {
    switch (folder.error()) {
      case ENOENT:
        return {};
      case ENOTDIR:
      case ELOOP:
        // It was swapped for something else since it was listed.
        if (unlinkat(holder, name.c_str(), 0) == 0 || errno == ENOENT) return {};
        return system_error();
      case EXDEV:
        // A mount, which no removal may take.
        return system_error(EBUSY);
      default:
        return system_error(folder.error());
    }
  }
  auto outcome = empty_folder(*folder, tree, depth);
  const bool is_gone = unlinkat(holder, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT;
  if (!is_gone && outcome) return system_error();
  return outcome;
}

/// Removes `entry` of `holder`, with all in it.
Result<void> remove_entry(int holder, const Entry& entry, const Tree& tree, int depth) {
  const auto type = type_of(holder, entry);
  if (type != S_IFDIR) {
    if (unlinkat(holder, entry.name.c_str(), 0) == 0 || errno == ENOENT) return {};
    // It was swapped for a folder since it was listed.
    if (errno != EISDIR) return system_error();
  }
  return remove_folder(holder, entry.name, tree, depth);
}

/// Fails while the file runs, as the system would refuse to write to it.
Result<void> require_file_not_running(int holder, const char* name) {
  const int probe = openat(holder, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (probe != -1) return check(close(probe));
  if (errno == ETXTBSY) return system_error();
  return {};
}

Result<void> require_entry_not_in_use(int holder, const Entry& entry, const Tree& tree, int depth) {
  const auto type = type_of(holder, entry);
  if (type == S_IFREG) return require_file_not_running(holder, entry.name.c_str());
  if (type != S_IFDIR) return {};
  if (depth == kDeepest) return system_error(ENAMETOOLONG);
  const auto folder = Folder::open(holder, entry.name.c_str(), tree, Opening::for_look);
  if (!folder) {
    // Whatever is not a folder of this place any more, or never was, runs nothing of the tree.
    if (folder.error() == ENOENT || folder.error() == ENOTDIR || folder.error() == ELOOP ||
        folder.error() == EXDEV) {
      return {};
    }
    return system_error(folder.error());
  }
  for (const auto& inner : TRY(folder->entries())) {
    TRY(require_entry_not_in_use(folder->descriptor(), inner, tree, depth + 1));
  }
  return {};
}

/// The folder that holds the top of the tree at `path`, on which the tree is; nothing if it is
/// missing.
struct Top {
  Descriptor holder;
  Entry entry;
  Tree tree;
};

Result<std::optional<Top>> find_top(const Path& path) {
  auto name = path.filename().native();
  if (name.empty() || name == "." || name == "..") return system_error(EINVAL);
  const auto parent = path.parent_path();
  Descriptor holder(open(parent.empty() ? "." : parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (holder.get() == -1) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    return system_error();
  }
  const auto look = look_at(holder.get(), "", AT_EMPTY_PATH);
  if (!look) return system_error(look.error());
  return Top{.holder = std::move(holder),
             .entry = {.name = std::move(name), .type = 0},
             .tree = {.place = look->place}};
}

}  // namespace

Result<void> remove_tree(const Path& path, Patience /*patience*/) {
  before_file_change(FileChange::removal, path);
  const auto top = TRY(find_top(path));
  if (!top) return {};
  return remove_entry(top->holder.get(), top->entry, top->tree, 0);
}

Result<void> require_tree_not_in_use(const Path& path) {
  const auto top = TRY(find_top(path));
  if (!top) return {};
  return require_entry_not_in_use(top->holder.get(), top->entry, top->tree, 0);
}

}  // namespace orlint::platform
