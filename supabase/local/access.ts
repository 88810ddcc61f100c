/** Using a running local cloud from Node: for its own seed, and for the tests. */
import { createHash } from "node:crypto";
import { createClient, type SupabaseClient } from "@supabase/supabase-js";

export interface Account {
  email: string;
  password: string;
}

/** The content of cloud.json. */
export interface CloudInfo {
  url: string;
  anonKey: string;
  admin: Account;
  member: Account;
}

export interface Build {
  productId: string;
  version: string;
  bytes: Uint8Array;
  /** "<productId>.exe" when absent, which makes it a portable build. */
  filename?: string;
  changelogNotes?: string[];
}

/** A client that is not signed in. */
export function connect(cloud: Pick<CloudInfo, "url" | "anonKey">): SupabaseClient {
  return createClient(cloud.url, cloud.anonKey, {
    auth: { persistSession: false, autoRefreshToken: false },
  });
}

export async function signIn(cloud: CloudInfo, account: Account): Promise<SupabaseClient> {
  const client = connect(cloud);
  const { error } = await client.auth.signInWithPassword(account);
  if (error) throw error;
  return client;
}

export async function signUp(cloud: CloudInfo, account: Account, displayName: string) {
  const client = connect(cloud);
  const options = { data: { display_name: displayName } };
  const { error } = await client.auth.signUp({ ...account, options });
  if (error) throw error;
  return client;
}

/** Makes the build its product's latest, over any build of that version, and answers its row. */
export async function publishBuild(admin: SupabaseClient, build: Build) {
  const { productId, version, bytes, filename = `${productId}.exe` } = build;
  const path = `${productId}/${version}/${filename}`;
  const bucket = admin.storage.from("releases");
  const { error } = await bucket.upload(path, bytes, {
    upsert: true,
    contentType: "application/octet-stream",
  });
  if (error) throw error;

  const row = {
    product_id: productId,
    version,
    filename,
    size_bytes: bytes.length,
    sha256: createHash("sha256").update(bytes).digest("hex"),
    storage_path: path,
    download_url: bucket.getPublicUrl(path).data.publicUrl,
    is_latest: true,
    uploaded_at: new Date().toISOString(),
    changelog_notes: build.changelogNotes ?? [],
  };
  const releases = () => admin.from("releases");
  await admin
    .from("products")
    .upsert({ id: productId, name: productId }, { ignoreDuplicates: true })
    .throwOnError();
  await releases().update({ is_latest: false }).eq("product_id", productId).throwOnError();
  await releases().upsert(row, { onConflict: "product_id,version" }).throwOnError();
  return row;
}
