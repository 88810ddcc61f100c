import { extensionOf, readLocalFile } from "../cloud/files.ts";
import { builtInIconSrc } from "../library/iconSources.ts";
import { accentFromImage } from "../look/accentFromImage.ts";
import { assetUrl, dataRootPath } from "../native/assets.ts";
import { ignoreFailure } from "../native/failure.ts";
import type { Product } from "../native/types.ts";

async function accentFromFileBytes(path: string): Promise<string> {
  const url = URL.createObjectURL(new Blob([await readLocalFile(path)], { type: "image/png" }));
  return accentFromImage(url).finally(() => URL.revokeObjectURL(url));
}

/** The preset that suits a picked image; null when its colours cannot be read. */
export function accentFromIconFile(path: string): Promise<string | null> {
  // An engine that takes asset URLs for another origin keeps their pixels from the page.
  return accentFromImage(assetUrl(path))
    .catch(() => accentFromFileBytes(path))
    .catch(ignoreFailure);
}

async function fetchBytes(url: string) {
  const response = await fetch(url);
  return response.ok ? new Uint8Array(await response.arrayBuffer()) : null;
}

/** The icon to publish for a product; null when the cloud is to keep what it has. */
export async function readProductIconBytes({ id, iconPath, iconUrl }: Product, dataRoot: string) {
  if (iconPath && dataRoot) {
    const bytes = await readLocalFile(dataRootPath(dataRoot, iconPath)).catch(ignoreFailure);
    return bytes && { bytes, extension: extensionOf(iconPath) };
  }
  const builtIn = builtInIconSrc(id);
  if (iconUrl || !builtIn) return null;
  const bytes = await fetchBytes(builtIn).catch(ignoreFailure);
  return bytes && { bytes, extension: "png" };
}
