/** The page's cloud layer, run in Node against a local cloud. */
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { SupabaseClient } from "@supabase/supabase-js";
import { afterAll, vi } from "vitest";
import { type Account, type LocalCloud, signInAsAdmin, startLocalCloud } from "../support/cloud.ts";

vi.mock("../../ui/src/native/fs.ts", () => ({
  readFile: async (path: string) => new Uint8Array(readFileSync(path)),
}));

/** The layer as a newly opened page has it: with a client of its own, signed in if asked. */
export async function openPage(cloud: LocalCloud, account?: Account) {
  for (const [name, value] of Object.entries(cloud.buildEnv)) vi.stubEnv(name, value);
  vi.resetModules();
  const page = {
    ...(await import("../../ui/src/cloud/client.ts")),
    ...(await import("../../ui/src/cloud/account.ts")),
    ...(await import("../../ui/src/cloud/feedback.ts")),
    ...(await import("../../ui/src/cloud/products.ts")),
    ...(await import("../../ui/src/cloud/releases.ts")),
  };
  if (account) await page.cloudSignIn(account.email, account.password);
  return page;
}

export type Page = Awaited<ReturnType<typeof openPage>>;

/** A cloud, an administrator's plain client and a folder of files, all for one test file. */
export async function setUpCloud() {
  const cloud = await startLocalCloud();
  const dir = mkdtempSync(join(tmpdir(), "orlint-files-"));
  afterAll(async () => {
    await cloud.stop();
    rmSync(dir, { recursive: true });
  });

  function localFile(name: string, content: string | Uint8Array): string {
    writeFileSync(join(dir, name), content);
    return join(dir, name);
  }
  return { cloud, admin: await signInAsAdmin(cloud), localFile };
}

/** What a plain request without credentials gets, as the native side makes it; null if refused. */
export async function download(url: string | null | undefined): Promise<string | null> {
  if (!url) throw new Error("No URL to download");
  const response = await fetch(url);
  return response.ok ? response.text() : null;
}

export async function rowsOf(client: SupabaseClient, table: string, filter = {}) {
  return (await client.from(table).select().match(filter).throwOnError()).data;
}

type RequestFilter = (method: string, url: string) => boolean;

/** Until disposed of, the requests that `matches` picks get `answer` in place of the cloud's. */
export function answerRequests(matches: RequestFilter, answer: () => Promise<Response>) {
  const realFetch = fetch;
  return vi
    .spyOn(globalThis, "fetch")
    .mockImplementation((url, init) =>
      matches(init?.method ?? "GET", String(url)) ? answer() : realFetch(url, init),
    );
}

/** Until disposed of, the requests that `matches` picks fail as on a broken network. */
export function failRequests(matches: RequestFilter) {
  return answerRequests(matches, () => Promise.reject(new TypeError("fetch failed")));
}
