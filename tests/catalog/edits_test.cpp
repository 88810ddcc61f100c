#include "catalog/rules.h"
#include "support/fixture.h"

namespace orlint::test {
namespace {

using boost::json::array;
using testing::ElementsAre;

TEST(Rules, ProductIds) {
  const std::string accented = "ééééééééééééééééééééééééé";
  const std::pair<std::string, std::string> cases[] = {
      {"\u2003Disk--Tool2 ", "disk--tool2"},
      {"homes", "homes"},
      {std::string(48, 'a'), std::string(48, 'a')},
      {" ", "Product id is required"},
      {std::string(49, 'a'), "Product id must be 48 characters or fewer"},
      {accented, "Product id must be 48 characters or fewer"},
      {"../a", "Product id must be lowercase letters, digits, or hyphens"},
      {"a-", "Product id cannot start or end with a hyphen"},
      {" Settings", "That id is reserved"},
      {"aux", "That id is reserved"},
  };
  for (const auto& [id, expected] : cases) {
    const auto outcome = validate_product_id(id);
    EXPECT_EQ(outcome ? *outcome : outcome.error(), expected);
  }
}

TEST(Rules, Accents) {
  const std::pair<const char*, const char*> cases[] = {
      {" MINT ", "mint"}, {"#ABC", "#aabbcc"}, {"A1B2C3", "#a1b2c3"}, {"##abc", "slate"},
      {"#abcd", "slate"}, {"red", "slate"},    {"", "slate"}};
  for (const auto& [accent, expected] : cases) EXPECT_EQ(normalize_accent(accent), expected);
}

class Edits : public LauncherTest {
 protected:
  Edits() { sign_in(); }

  static Texts ids_of(const boost::json::value& catalog) {
    Texts ids;
    for (const auto& product : catalog.at("products").as_array()) {
      ids.emplace_back(product.at("id").as_string());
    }
    return ids;
  }

  const std::string icon_ = platform::path_text(folder_.write("icon.jpg", "picture"));
  const Arguments new_tool_{{"id", " New-Tool"},
                            {"name", " New "},
                            {"tagline", " "},
                            {"description", ""},
                            {"accent", "F00"}};
};

TEST_F(Edits, ANewProductGetsDefaultCopyAndItsIcon) {
  EXPECT_EQ(refusal("create_product", with(new_tool_, {{"name", " "}})), "Name is required");
  EXPECT_EQ(refusal("create_product", with(new_tool_, {{"id", "FerryMoth"}})),
            "Product `ferrymoth` already exists");
  EXPECT_EQ(refusal("create_product", with(new_tool_, {{"iconSourcePath", icon_ + "x"}})),
            "Icon file not found");

  EXPECT_THAT(ids_of(call("create_product", with(new_tool_, {{"iconSourcePath", icon_}}))),
              ElementsAre("ferrymoth", "cindermeter", "new-tool"));
  EXPECT_EQ(stored_product("new-tool"),
            (Product{.id = "new-tool",
                     .name = "New",
                     .tagline = "New — added in Orlint",
                     .description =
                         "Local catalog entry for New. Edit copy anytime from the release desk.",
                     .features = {"Uploaded and launched from Orlint"},
                     .accent = "#ff0000",
                     .icon_path = "product-icons/new-tool.png"}));
  EXPECT_EQ(contents(product_icon_path(paths_, "new-tool")), "picture");
}

TEST_F(Edits, CopyAndIconChangeAndTheStoredIconMayBeChosenAgain) {
  call("update_product_copy",
       with(ferrymoth_, {{"tagline", " as sent "}, {"description", ""}, {"accent", "AMBER"}}));
  const auto stored = product_icon_path(paths_, "ferrymoth");
  for (const auto& source : {' ' + icon_, platform::path_text(stored)}) {
    call("set_product_icon", with(ferrymoth_, {{"iconSourcePath", source}}));
    EXPECT_EQ(contents(stored), "picture");
  }
  const auto product = stored_product();
  EXPECT_THAT((Texts{product.tagline, product.description, product.accent, *product.icon_path}),
              ElementsAre(" as sent ", "", "amber", "product-icons/ferrymoth.png"));
  EXPECT_EQ(refusal("set_product_icon", {{"productId", "other"}, {"iconSourcePath", icon_}}),
            "Product not found");
}

TEST_F(Edits, ADeletedProductTakesItsFilesAlong) {
  upload("1.0", "Tool.exe", "build");
  call("install_product", ferrymoth_);
  call("set_product_icon", with(ferrymoth_, {{"iconSourcePath", icon_}}));

  EXPECT_THAT(ids_of(call("delete_product", ferrymoth_)), ElementsAre("cindermeter"));
  for (const auto& folder : {paths_.releases, paths_.installs, paths_.root / "product-icons"}) {
    EXPECT_THAT(names_in(folder), ElementsAre());
  }
  EXPECT_EQ(refusal("delete_product", ferrymoth_), "Product `ferrymoth` not found");
}

TEST_F(Edits, NamedProductsComeFirstAndAnUnchangedOrderIsNotWritten) {
  call("create_product", new_tool_);
  EXPECT_THAT(ids_of(call("reorder_products", {{"order", array{"gone", " NEW-tool ", "x"}}})),
              ElementsAre("new-tool", "ferrymoth", "cindermeter"));
  const Arguments order{{"order", array{"cindermeter", "new-tool", "cindermeter"}}};
  call("apply_product_order", order);
  EXPECT_THAT(ids_of(call("get_catalog")), ElementsAre("cindermeter", "new-tool", "ferrymoth"));

  folder_.write(paths_.catalog, contents(paths_.catalog) + '\n');
  call("apply_product_order", order);
  EXPECT_TRUE(contents(paths_.catalog).ends_with('\n'));
}

}  // namespace
}  // namespace orlint::test
