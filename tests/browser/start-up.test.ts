import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { expect, onTestFinished } from "vitest";
import { type Pc, test } from "../support/browser.ts";
import { publishAsAdmin, sampleBuild, signInAsAdmin } from "../support/cloud.ts";
import { serveSite } from "../support/site.ts";

const cardTexts = (pc: Pc, line: string) => pc.page.locator(`.home-card-${line}`).allTextContents();
const title = (pc: Pc) => pc.page.getByRole("heading", { level: 1 }).textContent();

test("the shell opens on the cloud's catalog even when the native side had lost its user", async ({
  member: pc,
  cloud,
}) => {
  const admin = await signInAsAdmin(cloud);
  const newcomer = { id: "newcomer", name: "Newcomer", sort_order: -1, is_published: true };
  await admin.from("products").insert(newcomer).throwOnError();
  await publishAsAdmin(cloud, { productId: "newcomer", version: "2.0", bytes: sampleBuild("2.0") });
  // A build that cannot be had holds up no other.
  const broken = await publishAsAdmin(cloud, {
    productId: "cindermeter",
    version: "9.0",
    bytes: sampleBuild("9.0"),
  });
  await admin.storage.from("releases").remove([broken.storage_path]);
  await pc.native.call("logout");

  // No poll can make up for statuses that were read before the sync.
  await pc.page.addInitScript(
    'Object.defineProperty(document, "visibilityState", { value: "hidden" })',
  );
  await pc.start();
  expect((await cardTexts(pc, "name"))[0]).toBe("Newcomer");
  expect((await cardTexts(pc, "status"))[0]).toBe("Ready to install");
  expect(await pc.native.call("list_releases", { productId: "newcomer" })).toMatchObject([
    { version: "2.0" },
  ]);
});

test("an unreadable catalog ends on the error screen, in the native side's words", async ({
  pc,
}) => {
  writeFileSync(join(pc.native.dataRoot, "catalog.json"), "{");
  const refusal = await pc.native.call("get_catalog").catch(String);

  await pc.start();
  expect(await pc.page.locator(".login-screen > .error-text").textContent()).toBe(refusal);
  expect(await pc.page.getByRole("button").count()).toBe(0);
});

test("the last view comes back, unless its product has gone", async ({ member: pc }) => {
  await pc.go("FerryMoth");
  await pc.start();
  expect(await title(pc)).toBe("FerryMoth");

  for (const [stored, view, shown] of [
    ["admin", "settings", "Preferences & studio"],
    ["gone", "home", "Your tools, one rail"],
  ] as const) {
    await pc.store("orlint.selectedView", stored);
    await pc.start();
    expect(await title(pc)).toBe(shown);
    await expect.poll(() => pc.stored("orlint.selectedView")).toBe(view);
  }
});

test("the locally stored theme wins; without one, prefs.json decides", async ({ pc }) => {
  const prefsFile = join(pc.native.dataRoot, "prefs.json");
  for (const [local, saved, inForce] of [
    ["paper", "steel", "paper"],
    ["PAPER", "steel", "steel"],
    ["", "neon", "ink"],
  ] as const) {
    await pc.store("orlint.shellTheme", local);
    await pc.native.call("set_shell_theme", { theme: saved });
    await pc.start();
    expect(await pc.page.locator("html").getAttribute("data-shell")).toBe(inForce);
    expect(await pc.stored("orlint.shellTheme")).toBe(inForce);
    expect(JSON.parse(readFileSync(prefsFile, "utf8"))).toEqual({ shellTheme: inForce });
  }
});

test("a build without a cloud link signs nobody in, and works from the native side alone", async ({
  openPc,
  cloud,
}) => {
  const site = await serveSite();
  onTestFinished(site.stop);
  const pc = await openPc(site);
  const hosts = new Set<string>();
  pc.page.on("request", (request) => hosts.add(new URL(request.url()).host));

  await pc.submitSignIn(cloud.member);
  expect(await pc.page.locator(".error-text").textContent()).toBe(
    "Orlint cloud is not linked on this build",
  );

  const sourcePath = join(pc.native.dataRoot, "tool.exe");
  writeFileSync(sourcePath, sampleBuild("local"));
  await pc.native.call("sync_cloud_session", { email: "local@example.com", isAdmin: true });
  await pc.native.call("upload_release", {
    productId: "ferrymoth",
    version: "3.0",
    sourcePath,
    changelogNotes: [],
    setLatest: true,
  });
  await pc.start();
  expect(await cardTexts(pc, "status")).toEqual(["Ready to install", "Awaiting admin build"]);

  await pc.go("FerryMoth");
  await pc.button("Install").click();
  await pc.expectToast("Installed");
  expect([...hosts]).toEqual([new URL(site.url).host]);
});
