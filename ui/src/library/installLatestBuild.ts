import { isCloudLinked } from "../cloud/client.ts";
import { type CloudRelease, getLatestCloudRelease } from "../cloud/releases.ts";
import { commands } from "../native/commands.ts";
import { ignoreFailure } from "../native/failure.ts";
import type { Catalog } from "../native/types.ts";

interface InstallObserver {
  onProgress: (percent: number) => void;
  onCatalogChange: (catalog: Catalog) => void;
}

/** A download reports no progress, so the bar shows a sliver while it runs. */
const downloadingPercent = 2;

/** Brings a cloud build into the release cache, as its product's latest version. */
export function cacheCloudRelease(
  { productId, version, filename, sha256, changelogNotes }: CloudRelease,
  download: { downloadUrl: string; skipIfCached: boolean },
): Promise<Catalog> {
  const release = { productId, version, filename, sha256, changelogNotes };
  return commands.cacheReleaseFromUrl({ ...release, ...download, setLatest: true });
}

async function downloadLatestBuild(productId: string, observer: InstallObserver): Promise<void> {
  const release = await getLatestCloudRelease(productId);
  if (!release) {
    throw new Error(
      "No cloud build found for this app. An admin needs to publish a release first.",
    );
  }
  if (!release.publicUrl) throw new Error("Cloud build has no download URL");

  observer.onProgress(downloadingPercent);
  const download = { downloadUrl: release.publicUrl, skipIfCached: false };
  observer.onCatalogChange(await cacheCloudRelease(release, download));
}

async function isCached(productId: string, version: string): Promise<boolean> {
  const releases = await commands.listReleases(productId).catch(() => []);
  return releases.some((release) => release.version === version);
}

/**
 * Downloads a product's latest build and installs it. When the cloud fails, a cached build of the
 * catalog's latest version serves; when that fails too, the cloud's failure is the one reported.
 */
export async function installLatestBuild(
  productId: string,
  observer: InstallObserver,
): Promise<void> {
  const { products } = await commands.getCatalog();
  const latestVersion = products.find(({ id }) => id === productId)?.latestVersion;
  const install = () => {
    observer.onProgress(0);
    return commands.installProduct(productId);
  };

  try {
    if (isCloudLinked()) await downloadLatestBuild(productId, observer);
  } catch (cloudFailure) {
    const cached = latestVersion && (await isCached(productId, latestVersion));
    if (cached && (await install().catch(ignoreFailure))) return;
    throw cloudFailure;
  }
  await install();
}
