import { cloudClient, errorMessage, isCloudLinked } from "./client.ts";
import { fileNameOf } from "./files.ts";

/** The one bucket, which holds builds and icons and which anyone may download from. */
const bucket = () => cloudClient.storage.from("releases");

/** The URL stored for an object if there is one, else the public URL of its path. */
export function storagePublicUrl(path: string | null, storedUrl?: string | null): string | null {
  if (storedUrl) return storedUrl;
  if (!path || !isCloudLinked()) return null;
  return bucket().getPublicUrl(path).data.publicUrl || null;
}

/** Stores the bytes at the path, over any object that is there. */
export async function uploadObject(
  path: string,
  bytes: Uint8Array<ArrayBuffer>,
  contentType: string,
  fallback: string,
): Promise<void> {
  const options = { upsert: true, contentType, cacheControl: "3600" };
  const { error } = await bucket().upload(path, bytes, options);
  if (!error) return;

  const message = errorMessage(error, fallback);
  throw new Error(
    /bucket not found/i.test(message)
      ? "Cloud storage for releases is not set up. Contact the Orlint admin."
      : `${message} (check cloud storage access and admin permissions)`,
  );
}

/** The names of a folder's first 200 objects; none when it cannot be listed. */
export async function listObjectNames(folder: string): Promise<string[]> {
  const { data } = await bucket().list(folder, {
    limit: 200,
    sortBy: { column: "name", order: "asc" },
  });
  // The hosted service answers names, the local cloud whole paths.
  return (data ?? []).map((entry) => fileNameOf(entry.name));
}

/**
 * Removes objects whose rows are already gone. An object left behind harms nobody, so a failure is
 * at most written to the console, after `warning`.
 */
export async function removeObjects(paths: string[], warning?: string): Promise<void> {
  const stored = paths.filter(Boolean);
  if (stored.length === 0) return;
  const { error } = await bucket().remove(stored);
  if (error && warning) console.warn(warning, error);
}
