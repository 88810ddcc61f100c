import { normalizeAccent } from "./accent.ts";
import { cloudClient, isCloudLinked, orFail, requireCloudLink } from "./client.ts";
import { extensionOf, readLocalFile } from "./files.ts";
import { textList } from "./schema.ts";
import { listObjectNames, removeObjects, storagePublicUrl, uploadObject } from "./storage.ts";

/** The launcher's own builds are published under this id, which never reaches the catalog. */
export const LAUNCHER_PRODUCT_ID = "orlint-launcher";

/** What the storefront says of a product. A product of the local catalog is one as it stands. */
export interface ProductCopy {
  name: string;
  tagline?: string;
  description?: string;
  accent?: string;
  features?: string[];
}

/** A published product, as the catalog sync takes it. */
export interface CloudProduct extends Required<ProductCopy> {
  id: string;
  latestVersion: string | null;
  iconUrl: string | null;
}

const ICON_FOLDER = "product-icons";

const ICON_CONTENT_TYPES = new Map([
  ["png", "image/png"],
  ["jpg", "image/jpeg"],
  ["jpeg", "image/jpeg"],
  ["webp", "image/webp"],
  ["ico", "image/x-icon"],
  ["svg", "image/svg+xml"],
]);

const products = () => cloudClient.from("products");

export function normalizeProductId(text: string): string {
  return text.trim().toLowerCase();
}

export function requireProductId(text: string): string {
  const id = normalizeProductId(text);
  if (!id) throw new Error("Product id is required");
  return id;
}

/** Every row's id in catalog order, or null when there is none or they cannot be read. */
export async function loadCloudProductOrder(): Promise<string[] | null> {
  if (!isCloudLinked()) return null;
  const { data } = await products().select("id, sort_order").order("sort_order").order("id");
  return data?.length ? data.map((row) => row.id) : null;
}

/** A product that has no row yet gets an unpublished one, which only holds its place. */
export async function saveCloudProductOrder(order: { id: string; name: string }[]): Promise<void> {
  if (!isCloudLinked()) return;
  const rows = order.map(({ id, name }, index) => ({ id, name, sort_order: (index + 1) * 10 }));
  await orFail(
    products().upsert(rows, { onConflict: "id" }),
    "Could not save order — your account needs admin access",
  );
}

export async function loadPublishedProducts(): Promise<CloudProduct[] | null> {
  if (!isCloudLinked()) return null;
  const rows = await orFail(
    products()
      .select(
        "id, name, tagline, description, accent, latest_version, features, sort_order, icon_path",
      )
      .eq("is_published", true)
      .neq("id", LAUNCHER_PRODUCT_ID)
      .order("sort_order"),
    "Could not load products",
  );
  return rows.map((row) => ({
    id: row.id,
    name: row.name,
    tagline: row.tagline ?? "",
    description: row.description ?? "",
    accent: row.accent ?? "slate",
    latestVersion: row.latest_version,
    features: textList(row.features),
    iconUrl: cloudIconUrl(row.icon_path),
  }));
}

async function publishCopy(id: string, copy: ProductCopy, hasRow: boolean): Promise<void> {
  const values = {
    name: copy.name.trim() || id,
    tagline: copy.tagline ?? "",
    description: copy.description ?? "",
    accent: normalizeAccent(copy.accent),
    features: copy.features ?? [],
    is_published: true,
  };
  if (hasRow) {
    await orFail(products().update(values).eq("id", id), "Could not update product in the cloud");
  } else {
    await orFail(
      products().insert({ id, ...values }),
      "Could not create product in the cloud (admin required)",
    );
  }
}

/**
 * Publishes the product with `copy` unless the cloud already has copy for it. Every PC takes a
 * published row's copy over its own, so a row must not be published without it.
 */
export async function ensureCloudProductRow(id: string, copy: ProductCopy): Promise<void> {
  const row = await orFail(
    products().select("id, accent, is_published").eq("id", id).maybeSingle(),
    "Could not check product in the cloud",
  );
  const onlyHoldsItsPlace = row?.accent === null && !row.is_published;
  if (!row || onlyHoldsItsPlace) await publishCopy(id, copy, row !== null);
}

export async function saveCloudProduct(product: ProductCopy & { id: string }): Promise<void> {
  if (!isCloudLinked()) return;
  const id = normalizeProductId(product.id);
  const { data: row } = await products().select("id").eq("id", id).maybeSingle();
  await publishCopy(id, product, row !== null);
}

/** The URL for a stored icon value, which is a URL or a path in the bucket's icon folder. */
export function cloudIconUrl(stored?: string | null): string | null {
  const value = stored?.trim() ?? "";
  if (/^https?:\/\//.test(value)) return value;
  return value.startsWith(`${ICON_FOLDER}/`) ? storagePublicUrl(value) : null;
}

/** Makes the bytes the product's icon and answers its URL. `copy` is for a product with no row. */
export async function uploadCloudIcon(
  productId: string,
  bytes: Uint8Array<ArrayBuffer>,
  extension: string,
  copy: ProductCopy,
): Promise<string> {
  requireCloudLink();
  const id = requireProductId(productId);
  await ensureCloudProductRow(id, copy);

  const format = extension.replace(/^\./, "").toLowerCase();
  const contentType = ICON_CONTENT_TYPES.get(format);
  // Each upload has a name of its own, so that no cache answers with the icon it replaces.
  const path = `${ICON_FOLDER}/${id}-${Date.now()}.${contentType ? format : "png"}`;
  await uploadObject(path, bytes, contentType ?? "image/png", "Icon upload failed");

  const url = storagePublicUrl(path);
  if (!url) throw new Error("Could not resolve a public URL for the uploaded icon");
  await orFail(
    products().update({ icon_path: url }).eq("id", id),
    "Could not save the icon URL (admin required)",
  );
  return url;
}

export async function uploadCloudIconFile(
  productId: string,
  filePath: string,
  copy: ProductCopy,
): Promise<string> {
  return uploadCloudIcon(productId, await readLocalFile(filePath), extensionOf(filePath), copy);
}

/** Matches "<id>-<time>.<ext>" and "<id>.<ext>", but no upload of a product whose id is longer. */
function isIconOf(id: string, name: string): boolean {
  return name.startsWith(id) && /^(-\d+)?\../.test(name.slice(id.length));
}

/** Deletes the product's row, and with it its releases; then its builds and icons. */
export async function deleteCloudProduct(productId: string): Promise<void> {
  if (!isCloudLinked()) return;
  const id = normalizeProductId(productId);
  if (!id || id === LAUNCHER_PRODUCT_ID) {
    throw new Error("Cannot delete the launcher product from here");
  }

  // Once the row is gone, its releases go with it, and nothing would find their builds again.
  const releases = await orFail(
    cloudClient.from("releases").select("storage_path").eq("product_id", id),
    "Could not load the product's releases",
  );
  const builds = releases.map((row) => row.storage_path);
  const icons = (await listObjectNames(ICON_FOLDER))
    .filter((name) => isIconOf(id, name))
    .map((name) => `${ICON_FOLDER}/${name}`);

  await orFail(products().delete().eq("id", id), "Could not delete product (admin required)");
  await removeObjects([...builds, ...icons], "Storage cleanup failed:");
}
