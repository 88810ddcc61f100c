import { expect, test, vi } from "vitest";
import * as account from "./account.ts";
import { normalizeCloudUrl } from "./client.ts";
import { sendFeedback } from "./feedback.ts";
import * as products from "./products.ts";
import * as releases from "./releases.ts";

vi.hoisted(() => {
  vi.stubEnv("VITE_SUPABASE_URL", "https://cloud.example");
  vi.stubEnv("VITE_SUPABASE_ANON_KEY", " ");
});

test.each([
  [" https://cloud.example/ ", "https://cloud.example"],
  ["http://cloud.example/", "https://cloud.example/"],
  ["HTTP://127.0.0.1:54321", "HTTP://127.0.0.1:54321"],
  [" ", null],
  [undefined, null],
])("the base URL %j becomes %j", (setting, url) => {
  expect(normalizeCloudUrl(setting)).toBe(url);
});

test("without the link reads are empty, writes are skipped or refused, and nothing is sent", async () => {
  using requests = vi.spyOn(globalThis, "fetch");
  const product = { id: "tool", name: "Tool" };

  for (const read of [
    account.getCloudSession,
    account.loadCloudProfile,
    products.loadCloudProductOrder,
    products.loadPublishedProducts,
    releases.getLatestLauncherRelease,
  ]) {
    expect(await read()).toBeNull();
  }
  expect(await releases.listCloudReleases("tool")).toEqual([]);
  expect(await releases.listLatestCloudReleases()).toEqual([]);
  expect(products.cloudIconUrl("product-icons/tool.png")).toBeNull();

  await account.cloudSignOut();
  await products.saveCloudProduct(product);
  await products.saveCloudProductOrder([product]);
  await products.deleteCloudProduct("tool");
  await releases.pruneReleases("tool", "1");

  for (const write of [
    () => account.cloudSignIn("", ""),
    () => account.cloudSignUp("", "", ""),
    () => account.updateDisplayName(""),
    () => products.uploadCloudIcon("tool", new Uint8Array(), "png", product),
    () => releases.publishLauncherBuild({ version: "", filePath: "" }),
    () => releases.setLauncherLatest("1"),
    () => releases.deleteLauncherRelease("1"),
    () => sendFeedback({ message: "" }),
  ]) {
    await expect(write()).rejects.toThrow("Orlint cloud is not linked on this build");
  }
  expect(requests).not.toHaveBeenCalled();
});
