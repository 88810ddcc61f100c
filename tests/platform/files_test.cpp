#include "platform/reparse_point.h"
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

TEST(ReparsePoints, AreLinksWhenTheyNameAnotherFileOrFolder) {
  constexpr std::uint32_t folder = 0x10;
  constexpr std::uint32_t file = 0x20;
  constexpr std::uint32_t reparse_point = 0x400;
  struct Case {
    const char* what;
    std::uint32_t attributes;
    std::uint32_t tag;
    bool is_link;
  };
  const Case cases[] = {
      {"plain folder", folder, 0, false},
      {"plain file", file, 0, false},
      {"tag without the attribute", file, 0xA000'000C, false},
      {"symbolic link to a folder", folder | reparse_point, 0xA000'000C, true},
      {"symbolic link to a file", file | reparse_point, 0xA000'000C, true},
      {"junction or mount point", folder | reparse_point, 0xA000'0003, true},
      {"Linux-subsystem link", file | reparse_point, 0xA000'001D, true},
      {"tag that cannot be told", folder | reparse_point, 0, true},
      {"cloud-sync placeholder folder", folder | reparse_point, 0x9000'701A, false},
      {"cloud-sync placeholder file", file | reparse_point, 0x9000'001A, false},
      {"compressed program", file | reparse_point, 0x8000'0017, false},
      {"deduplicated file", file | reparse_point, 0x8000'0013, false},
      {"application alias", file | reparse_point, 0x8000'001B, false},
  };
  for (const auto& [what, attributes, tag, is_link] : cases) {
    EXPECT_EQ(platform::is_link_reparse_point(attributes, tag), is_link) << what;
  }
}

}  // namespace
}  // namespace orlint::test
