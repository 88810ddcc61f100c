#pragma once

#include "platform/path.h"

// The moments at which a process that dies leaves its files as they are: before each rename and
// each removal. The program does nothing at them. A test puts a definition of its own in place of
// this one, linked in ahead of the library, to look at the disk at every such moment in turn.
namespace orlint::platform {

enum class FileChange {
  rename,   ///< `path` is about to take its new name, in one step.
  removal,  ///< `path`, with all in it, is about to go, in whatever order the system takes.
};

void before_file_change(FileChange change, const Path& path);

}  // namespace orlint::platform
