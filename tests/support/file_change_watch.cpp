#include "platform/file_change.h"
#include "support/fixture.h"

namespace orlint {
namespace test {
namespace {

FileChangeWatch::Look watching;

}  // namespace

FileChangeWatch::FileChangeWatch(Look look) {
  watching = std::move(look);
}

FileChangeWatch::~FileChangeWatch() {
  watching = nullptr;
}

}  // namespace test

// In place of the library's, which does nothing.
void platform::before_file_change(FileChange change, const Path& path) {
  // What the look itself changes is not looked at.
  if (auto look = std::exchange(test::watching, nullptr)) {
    look(change, path);
    test::watching = std::move(look);
  }
}

}  // namespace orlint
