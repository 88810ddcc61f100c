import { cloudIconUrl } from "../cloud/products.ts";
import { assetUrl, dataRootPath } from "../native/assets.ts";
import type { Product } from "../native/types.ts";

const appMark = "/orlint.png";
const builtInIds = ["ferrymoth", "cindermeter"];

/** The image that ships with the launcher, which only the built-in products have. */
export function builtInIconSrc(productId: string): string | null {
  return builtInIds.includes(productId) ? `/products/${productId}.png` : null;
}

/** The address of a local file as of an icon revision (see iconRevision.ts); 0 is the first. */
function localFileSrc(path: string, revision: number): string {
  return revision ? `${assetUrl(path)}?revision=${revision}` : assetUrl(path);
}

/** A product's images, best first: its local file, cloud icon and built-in image, the app mark. */
function iconSources(
  { id, iconPath, iconUrl }: Product,
  dataRoot: string | null,
  revision: number,
): string[] {
  const sources = [
    iconPath && dataRoot ? localFileSrc(dataRootPath(dataRoot, iconPath), revision) : null,
    cloudIconUrl(iconUrl),
    builtInIconSrc(id),
    appMark,
  ];
  return sources.filter((source) => source !== null);
}

export function productIconSrc(product: Product, dataRoot: string | null, revision = 0): string {
  return iconSources(product, dataRoot, revision)[0] ?? appMark;
}

/** The image to try after one failed to load. The chain only moves on, so it always ends. */
export function nextIconSrc(
  product: Product,
  dataRoot: string | null,
  failedSrc: string,
  revision = 0,
): string | null {
  const sources = iconSources(product, dataRoot, revision);
  return sources[sources.indexOf(failedSrc) + 1] ?? null;
}
