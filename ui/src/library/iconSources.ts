import { cloudIconUrl } from "../cloud/products.ts";
import { assetUrl, dataRootPath } from "../native/assets.ts";
import type { Product } from "../native/types.ts";

const appMark = "/orlint.png";
const builtInIds = ["ferrymoth", "cindermeter"];

/** The image that ships with the launcher, which only the built-in products have. */
export function builtInIconSrc(productId: string): string | null {
  return builtInIds.includes(productId) ? `/products/${productId}.png` : null;
}

/** A product's images, best first: its local file, cloud icon and built-in image, the app mark. */
function iconSources({ id, iconPath, iconUrl }: Product, dataRoot: string | null): string[] {
  const sources = [
    iconPath && dataRoot ? assetUrl(dataRootPath(dataRoot, iconPath)) : null,
    cloudIconUrl(iconUrl),
    builtInIconSrc(id),
    appMark,
  ];
  return sources.filter((source) => source !== null);
}

export function productIconSrc(product: Product, dataRoot: string | null): string {
  return iconSources(product, dataRoot)[0] ?? appMark;
}

/** The image to try after one failed to load. The chain only moves on, so it always ends. */
export function nextIconSrc(
  product: Product,
  dataRoot: string | null,
  failedSrc: string,
): string | null {
  const sources = iconSources(product, dataRoot);
  return sources[sources.indexOf(failedSrc) + 1] ?? null;
}
