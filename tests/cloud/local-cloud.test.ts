import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { expect, onTestFinished, test, vi } from "vitest";
import catalog from "../../config/built-in-catalog.json" with { type: "json" };
import { SAMPLE_TOOL_FILE } from "../../supabase/local/seed.ts";
import { publishAsAdmin, signIn, spawnLocalCloud } from "../support/cloud.ts";
import { download, rowsOf } from "./layer.ts";

// Each test starts several clouds.
vi.setConfig({ testTimeout: 600_000 });

/** A folder in which to start clouds. Both go when the test ends. */
function cloudFolder() {
  const dir = mkdtempSync(join(tmpdir(), "orlint-cloud-"));
  onTestFinished(() => rmSync(dir, { recursive: true }));
  function start() {
    const running = spawnLocalCloud(dir);
    onTestFinished(async () => void (await running.stop()));
    return running;
  }
  return { dir, infoFile: join(dir, "cloud.json"), start };
}

test("a first start that was killed is made good by the next, with the whole seed", async () => {
  const { dir, infoFile, start } = cloudFolder();
  writeFileSync(infoFile, "stale");
  const killed = start();
  const database = join(dir, "lite-project/supabase/.temp/data/PG_VERSION");
  await expect.poll(() => existsSync(database), { timeout: 100_000, interval: 10 }).toBe(true);
  await Promise.all([killed.stop("SIGKILL"), expect(killed.ready).rejects.toThrow()]);
  expect(existsSync(infoFile)).toBe(false);

  const cloud = await start().ready;
  const member = await signIn(cloud, cloud.member);
  expect(await rowsOf(member, "profiles")).toMatchObject([{ is_admin: false }]);
  for (const { id, name, tagline, description, accent, features } of catalog.products) {
    expect(await rowsOf(member, "products", { id })).toMatchObject([
      { name, tagline, description, accent, features, is_published: true },
    ]);
    const [latest] = await rowsOf(member, "releases", { product_id: id, is_latest: true });
    const build = await (await fetch(latest.download_url)).arrayBuffer();
    expect(readFileSync(SAMPLE_TOOL_FILE).equals(Buffer.from(build))).toBe(true);
    expect(latest.filename).not.toMatch(/setup|installer/i);
  }
});

test("accounts and builds last between starts, and a folder serves one cloud at a time", async () => {
  const { infoFile, start } = cloudFolder();
  const first = start();
  const before = await first.ready;
  await publishAsAdmin(before, { productId: "tool", version: "1", bytes: Buffer.from("kept") });

  await expect(start().ready).rejects.toThrow("already running");
  expect(existsSync(infoFile)).toBe(true);

  expect(await first.stop("SIGINT")).toBe(0);
  expect(existsSync(infoFile)).toBe(false);

  const after = await start().ready;
  expect(after).toEqual({ ...before, url: after.url });
  const member = await signIn(after, after.member);
  const [release] = await rowsOf(member, "releases", { product_id: "tool" });
  expect(await download(release.download_url)).toBe("kept");
});
