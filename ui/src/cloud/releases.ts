import { currentAccount } from "./account.ts";
import { cloudClient, isCloudLinked, orFail, requireCloudLink } from "./client.ts";
import { fileNameOf, readLocalFile, sha256Hex } from "./files.ts";
import {
  ensureCloudProductRow,
  LAUNCHER_PRODUCT_ID,
  type ProductCopy,
  requireProductId,
} from "./products.ts";
import { type ReleaseRow, textList } from "./schema.ts";
import { removeObjects, storagePublicUrl, uploadObject } from "./storage.ts";
import { bareVersion } from "./version.ts";

/** One published build. */
export interface CloudRelease {
  id: string;
  productId: string;
  version: string;
  filename: string;
  sizeBytes: number;
  sha256: string;
  isLatest: boolean;
  publicUrl: string | null;
  changelogNotes: string[];
}

export interface BuildToPublish {
  version: string;
  /** The absolute path of the build on this machine. */
  filePath: string;
  /** Whether the build becomes the latest; it does unless this is false. */
  setLatest?: boolean;
  changelogNotes?: string[];
}

export interface PublishRequest extends BuildToPublish {
  productId: string;
  /** What the product is published with when the cloud has no copy for it yet. */
  copy: ProductCopy;
}

const RELEASE_COLUMNS =
  "id, product_id, version, filename, size_bytes, sha256, storage_path, download_url, is_latest, uploaded_at, changelog_notes";

/** How many builds a publish leaves, itself included, beside the latest. */
const KEEP_COUNT = 3;

const releases = () => cloudClient.from("releases");

function newestFirst<Columns extends string>(productId: string, columns: Columns) {
  return releases()
    .select(columns)
    .eq("product_id", productId)
    .order("uploaded_at", { ascending: false });
}

function clearLatestMark(productId: string) {
  return releases().update({ is_latest: false }).eq("product_id", productId);
}

function toCloudRelease(row: Omit<ReleaseRow, "uploaded_by">): CloudRelease {
  return {
    id: row.id,
    productId: row.product_id,
    version: row.version,
    filename: row.filename,
    sizeBytes: row.size_bytes,
    sha256: row.sha256,
    isLatest: row.is_latest,
    publicUrl: storagePublicUrl(row.storage_path, row.download_url),
    changelogNotes: textList(row.changelog_notes),
  };
}

/** The product's builds, the most recent upload first. */
export async function listCloudReleases(productId: string): Promise<CloudRelease[]> {
  if (!isCloudLinked()) return [];
  const rows = await orFail(newestFirst(productId, RELEASE_COLUMNS), "Could not list releases");
  return rows.map(toCloudRelease);
}

export async function getLatestCloudRelease(productId: string): Promise<CloudRelease | null> {
  if (!isCloudLinked()) return null;
  const row = await orFail(
    releases()
      .select(RELEASE_COLUMNS)
      .eq("product_id", productId)
      .eq("is_latest", true)
      .maybeSingle(),
    "Could not load latest release",
  );
  return row && toCloudRelease(row);
}

/** The latest build of every product but the launcher. */
export async function listLatestCloudReleases(): Promise<CloudRelease[]> {
  if (!isCloudLinked()) return [];
  const rows = await orFail(
    releases().select(RELEASE_COLUMNS).eq("is_latest", true).neq("product_id", LAUNCHER_PRODUCT_ID),
    "Could not load latest releases",
  );
  return rows.map(toCloudRelease);
}

/** The client puts an object's path into a URL as it is, where such text would name another. */
function requirePathSegment(text: string, failure: string): void {
  if (/[/\\?#%]|^\.\.?$/.test(text)) throw new Error(failure);
}

/** Uploads a build and answers the columns that describe the stored object. */
async function uploadBuild(productId: string, version: string, filePath: string) {
  const bytes = await readLocalFile(filePath);
  const filename = fileNameOf(filePath) || `${productId}_${version}.exe`;
  requirePathSegment(filename, "Invalid filename");

  const path = `${productId}/${version}/${filename}`;
  const sha256 = await sha256Hex(bytes);
  await uploadObject(path, bytes, "application/octet-stream", "Storage upload failed");
  return {
    filename,
    size_bytes: bytes.length,
    sha256,
    storage_path: path,
    download_url: storagePublicUrl(path),
  };
}

/** Rewrites the version's row if it has one, so that the row keeps its id; else adds one. */
async function writeRelease(productId: string, version: string, values: Partial<ReleaseRow>) {
  const key = { product_id: productId, version };
  const { data: existing } = await releases().select("id").match(key).maybeSingle();
  const write = existing
    ? releases().update(values).eq("id", existing.id)
    : releases().insert({ ...key, is_latest: false, ...values });
  return orFail(
    write.select(RELEASE_COLUMNS).single(),
    existing ? "Could not update release row" : "Could not insert release row",
  );
}

export async function publishBuildToCloud(request: PublishRequest): Promise<CloudRelease> {
  requireCloudLink();
  const productId = requireProductId(request.productId);
  const version = bareVersion(request.version);
  if (!version) throw new Error("Version is required");
  requirePathSegment(version, "Invalid version");

  await ensureCloudProductRow(productId, request.copy);
  const build = await uploadBuild(productId, version, request.filePath);
  const publisher = await currentAccount();

  const setLatest = request.setLatest !== false;
  if (setLatest) await orFail(clearLatestMark(productId), "Could not clear previous latest");
  const row = await writeRelease(productId, version, {
    ...build,
    // The mark is given here but never taken: the latest version stays so when published again.
    ...(setLatest && { is_latest: true }),
    changelog_notes: request.changelogNotes ?? [],
    uploaded_by: publisher?.id ?? null,
    uploaded_at: new Date().toISOString(),
  });

  await pruneReleases(productId, row.id);
  return toCloudRelease(row);
}

/** Deletes the product's older builds, never the latest or `keepId`. Fails quietly. */
export async function pruneReleases(productId: string, keepId: string): Promise<void> {
  if (!isCloudLinked()) return;
  const { data: rows } = await newestFirst(productId, "id, storage_path, is_latest, uploaded_at");
  const pruned = rows?.filter((row) => row.id !== keepId && !row.is_latest).slice(KEEP_COUNT - 1);
  if (!pruned?.length) return;

  const ids = pruned.map((row) => row.id);
  const { error } = await releases().delete().in("id", ids);
  if (!error) await removeObjects(pruned.map((row) => row.storage_path));
}

type ReleaseKey = Pick<ReleaseRow, "id" | "product_id">;

async function requireRelease(key: ReleaseKey) {
  const row = await orFail(
    releases().select("id, storage_path, is_latest").match(key).maybeSingle(),
    "Could not load release",
  );
  if (!row) throw new Error("Release not found");
  return row;
}

export async function setCloudLatest(productId: string, releaseId: string): Promise<void> {
  requireCloudLink();
  const key = { id: releaseId, product_id: productId };
  await requireRelease(key);
  await orFail(clearLatestMark(productId), "Could not clear latest flags");
  await orFail(releases().update({ is_latest: true }).match(key), "Could not set latest");
}

/** Makes the most recent upload left the latest; with none left, the product has no latest. */
async function passLatestMark(productId: string): Promise<void> {
  const heir = await orFail(
    newestFirst(productId, "id").limit(1).maybeSingle(),
    "Could not load the remaining releases",
  );
  if (heir) await setCloudLatest(productId, heir.id);
}

/**
 * Deletes the row, then its build. A deleted latest passes its mark to the most recent upload.
 * When the mark cannot be passed on, the deletion stands and the failure says so.
 */
export async function deleteCloudRelease(productId: string, releaseId: string): Promise<void> {
  requireCloudLink();
  const key = { id: releaseId, product_id: productId };
  const row = await requireRelease(key);
  await orFail(releases().delete().match(key), "Could not delete release row");
  await removeObjects([row.storage_path], "Storage remove failed:");
  if (!row.is_latest) return;

  await passLatestMark(productId).catch((failure: Error) => {
    throw new Error(
      `Deleted the build, but no build is the latest now — choose one with Make latest (${failure.message})`,
    );
  });
}

export const listLauncherReleases = () => listCloudReleases(LAUNCHER_PRODUCT_ID);

export const getLatestLauncherRelease = () => getLatestCloudRelease(LAUNCHER_PRODUCT_ID);

export const publishLauncherBuild = (build: BuildToPublish) =>
  publishBuildToCloud({
    ...build,
    productId: LAUNCHER_PRODUCT_ID,
    copy: { name: "Orlint Launcher" },
  });

export const setLauncherLatest = (releaseId: string) =>
  setCloudLatest(LAUNCHER_PRODUCT_ID, releaseId);

export const deleteLauncherRelease = (releaseId: string) =>
  deleteCloudRelease(LAUNCHER_PRODUCT_ID, releaseId);
