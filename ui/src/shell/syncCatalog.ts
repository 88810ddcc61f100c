import { loadCloudProductOrder, loadPublishedProducts } from "../cloud/products.ts";
import { listLatestCloudReleases } from "../cloud/releases.ts";
import { changingIcons } from "../library/iconRevision.ts";
import { cacheCloudRelease } from "../library/installLatestBuild.ts";
import { commands } from "../native/commands.ts";
import { ignoreFailure } from "../native/failure.ts";
import type { Catalog } from "../native/types.ts";

/** One pass of the sync. It hands on each catalog as it is answered, since it may fail later. */
type SyncStep = (keep: (catalog: Catalog) => void) => Promise<void>;

const syncOrder: SyncStep = async (keep) => {
  const order = await loadCloudProductOrder();
  if (order?.length) keep(await commands.applyProductOrder(order));
};

const syncPublishedProducts: SyncStep = async (keep) => {
  const products = await loadPublishedProducts();
  if (!products?.length) return;
  keep(await changingIcons(commands.syncCloudProducts(products)));
  keep(await commands.applyProductOrder(products.map(({ id }) => id)));
};

const syncLatestBuilds: SyncStep = async (keep) => {
  const releases = await listLatestCloudReleases();
  if (releases.length === 0) return;
  const updates = releases.map(({ productId, version }) => ({ productId, version }));
  keep(await commands.syncLatestVersions(updates));

  for (const release of releases) {
    if (!release.publicUrl) continue;
    const download = { downloadUrl: release.publicUrl, skipIfCached: true };
    await cacheCloudRelease(release, download).then(keep, ignoreFailure);
  }
};

/**
 * Brings the cloud's order, products and latest builds into the local catalog and release cache,
 * as far as it can. It fails only when the local catalog cannot be read.
 */
export async function syncCatalog(): Promise<Catalog> {
  let catalog = await commands.getCatalog();
  const keep = (answer: Catalog) => {
    catalog = answer;
  };
  for (const step of [syncOrder, syncPublishedProducts, syncLatestBuilds]) {
    await step(keep).catch(ignoreFailure);
  }
  return catalog;
}
