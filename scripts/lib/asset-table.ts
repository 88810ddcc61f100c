import { readdirSync, readFileSync } from "node:fs";
import { join, relative } from "node:path";
import { promisify } from "node:util";
import { brotliCompress } from "node:zlib";

/** The paths of all files below a folder, in a fixed order. */
export function filesBelow(folder: string): string[] {
  return readdirSync(folder, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => join(entry.parentPath, entry.name))
    .sort();
}

/** A built page in the form that src/webview/asset_table.h reads. */
export async function packAssetTable(folder: string): Promise<Buffer> {
  const entries = await Promise.all(
    filesBelow(folder).map(async (file) => ({
      key: `/${relative(folder, file)}`,
      bytes: await promisify(brotliCompress)(readFileSync(file)),
    })),
  );
  const index = JSON.stringify(entries.map(({ key, bytes }) => ({ key, size: bytes.length })));
  return Buffer.concat([Buffer.from(`${index}\n`), ...entries.map(({ bytes }) => bytes)]);
}
