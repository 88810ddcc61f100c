#include "catalog/programs.h"
#include "support/fixture.h"

namespace orlint::test {
namespace {

TEST(ProgramsOnLinux, AFolderNameWithoutATextFormIsSearched) {
  const TempFolder folder;
  const auto program = folder.write("app/\xFFnsis/Tool.exe", "program");
  EXPECT_EQ(locate_installed_exe(folder.path() / "app", "x", "X"), program);
}

}  // namespace
}  // namespace orlint::test
