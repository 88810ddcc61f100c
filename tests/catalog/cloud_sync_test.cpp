#include "support/fixture.h"
#include "support/http_server.h"

namespace orlint::test {
namespace {

using boost::json::array;

class CloudSync : public LauncherTest {
 protected:
  CloudSync() { sign_in(false); }

  /// Syncs one row, and gives how many products there then are.
  std::size_t sync(const Arguments& changes) {
    const Arguments row{{"id", "ferrymoth"},
                        {"name", " "},
                        {"tagline", ""},
                        {"description", "d"},
                        {"accent", "0F0"}};
    const auto catalog = call("sync_cloud_products", {{"products", array(1, with(row, changes))}});
    return catalog.at("products").as_array().size();
  }

  HttpServer server_;
};

TEST_F(CloudSync, TheCloudGivesTheCopyAndThePcKeepsTheRest) {
  auto expected = stored_product();
  sync({{"id", " FerryMoth "}, {"latestVersion", " v2.1 "}, {"features", array()}});
  expected.tagline = "";
  expected.description = "d";
  expected.accent = "#00ff00";
  expected.latest_version = "2.1";
  EXPECT_EQ(stored_product(), expected);

  folder_.write(paths_.catalog, contents(paths_.catalog) + '\n');
  sync({{"latestVersion", "../../outside"}});
  EXPECT_TRUE(contents(paths_.catalog).ends_with('\n')) << "nothing changed, so nothing is written";
}

TEST_F(CloudSync, NewProductsAreAppendedAndUnusableRowsPassedOver) {
  EXPECT_EQ(sync({{"id", "Orlint-Launcher"}}), 2U);
  EXPECT_EQ(sync({{"id", "../up"}}), 2U);
  EXPECT_EQ(sync({{"id", "new"}, {"iconUrl", server_.serve("/empty", "")}}), 3U);
  const auto added = stored_product("new");
  EXPECT_EQ(added.name, "new");
  EXPECT_EQ(added.features, Texts{"Available from Orlint"});
  EXPECT_EQ(added.icon_path, std::nullopt);
  EXPECT_EQ(names_in(paths_.root / "product-icons"), Texts());
}

TEST_F(CloudSync, AnIconIsFetchedOncePerAddressAndSurvivesAFailedChange) {
  const auto icon = product_icon_path(paths_, "ferrymoth");
  const auto first = server_.serve("/icon?v=1", "first");
  sync({{"iconUrl", first}});
  sync({{"iconUrl", first}});
  EXPECT_EQ(server_.request_count(), 1);
  EXPECT_EQ(stored_product().icon_path, "product-icons/ferrymoth.png");

  const auto second =
      server_.answer("/icon?v=2", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\ncut");
  sync({{"iconUrl", second}});
  EXPECT_EQ(contents(icon), "first");
  server_.serve("/icon?v=2", "second");
  sync({{"iconUrl", second}});
  EXPECT_EQ(contents(icon), "second");
  EXPECT_EQ(stored_product().icon_url, second);

  sync({});
  EXPECT_EQ(stored_product().icon_url, std::nullopt);
  EXPECT_EQ(contents(icon), "second");
}

TEST_F(CloudSync, LatestVersionsAreCleanedOrPassedOver) {
  auto catalog = must(load_catalog(paths_));
  catalog.products.push_back({.id = "orlint-launcher", .name = "Own"});
  must(save_catalog(paths_.catalog, catalog));
  call("sync_latest_versions",
       {{"updates",
         array{array{"FerryMoth", " vv3 "}, array{"ferrymoth", ".."}, array{"cindermeter", "v"},
               array{"missing", "1"}, array{"", "1"}, array{" Orlint-Launcher ", "9"}}}});
  EXPECT_EQ(stored_product().latest_version, "3");
  EXPECT_EQ(stored_product("cindermeter").latest_version, std::nullopt);
  EXPECT_EQ(stored_product("orlint-launcher").latest_version, std::nullopt)
      << "the launcher's own release line is no product";
}

}  // namespace
}  // namespace orlint::test
