#include "store/hashing.h"
#include "support/fixture.h"

namespace orlint::test {
namespace {

using testing::ElementsAre;

TEST(StagedFile, LeavesTheOldFileAndNoOtherUnlessCommitted) {
  const TempFolder folder;
  const auto target = folder.write("file", "old");
  folder.write("file.part", "left by a killed process");
  {
    auto staged = must(platform::StagedFile::create(target));
    must(staged.write("new"));
  }
  must(platform::create_folders(folder.path() / "folder"));
  EXPECT_FALSE(platform::write_file(folder.path() / "folder", "cannot replace a folder"));
  EXPECT_FALSE(platform::File::create(target, platform::FileMode::plain)) << "it is exclusive";
  EXPECT_FALSE(platform::copy_file(folder.path() / "folder", target));

  EXPECT_EQ(contents(target), "old");
  EXPECT_THAT(names_in(folder.path()), ElementsAre("file", "folder"));
}

TEST(Files, WorkInPathsBeyond260Characters) {
  const TempFolder folder;
  const std::string name(100, 'n');
  const auto file = folder.write(Path(name) / name / name / "file", "abc");
  EXPECT_EQ(sha256_file(file), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  must(platform::remove_tree(folder.path() / name));
  EXPECT_THAT(names_in(folder.path()), ElementsAre());
}

}  // namespace
}  // namespace orlint::test
