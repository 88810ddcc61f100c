import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import type { Route } from "playwright-core";
import { expect } from "vitest";
import type { ProductStatus } from "../../ui/src/native/types.ts";
import { type Pc, test } from "../support/browser.ts";
import { publishAsAdmin, sampleBuild, signInAsAdmin } from "../support/cloud.ts";
import {
  chooseFile,
  errorLine,
  expectError,
  listedBuilds,
  localProduct,
  openSection,
  refuseWrites,
  row,
  rowButton,
  tempFile,
} from "../support/settings.ts";

const versionField = (pc: Pc) => pc.page.getByLabel("Version", { exact: true });
const expectVersion = (pc: Pc, text: string) =>
  expect.poll(() => versionField(pc).inputValue()).toBe(text);
const expectBuilds = (pc: Pc, lines: string[]) =>
  expect.poll(() => listedBuilds(pc)).toEqual(lines);

test("builds are published, promoted and deleted, and a member follows", async ({
  admin,
  member,
}) => {
  async function membersLatest() {
    await member.start();
    return (await localProduct(member, "ferrymoth"))?.latestVersion;
  }

  await admin.store("orlint.releaseDirectories", "{damaged");
  await openSection(admin, "Release desk");
  await admin.button("Upload (local + cloud)").click();
  await expectError(admin, "Pick an .exe first");

  const first = await chooseFile(admin, "Choose .exe", "one.exe", sampleBuild("one"));
  await versionField(admin).fill("1.0");
  await admin.page.getByLabel("Changelog notes").fill(" Faster \n\nSmaller");
  await admin.button("Upload (local + cloud)").click();
  await admin.expectToast("Uploaded ferrymoth v1.0 (local + cloud · latest)");
  await expectVersion(admin, "1.0.1");
  expect(await admin.page.getByLabel("Changelog notes").inputValue()).toBe("");
  expect(await membersLatest()).toBe("1.0");
  const changelog = (await localProduct(member, "ferrymoth"))?.changelog;
  expect(changelog?.[0]?.notes).toEqual(["Faster", "Smaller"]);

  await chooseFile(admin, "Choose .exe", "two.exe", sampleBuild("two"));
  const filters = [{ name: "Executable", extensions: ["exe"] }];
  expect(admin.callsOf("plugin:dialog|open")).toEqual([
    { options: { multiple: false, filters } },
    { options: { multiple: false, filters, defaultPath: dirname(first) } },
  ]);
  await admin.page.getByLabel("Set as latest version").uncheck();
  await admin.button("Upload (local + cloud)").click();
  await admin.expectToast("Uploaded ferrymoth v1.0.1 (local + cloud)");
  await expectBuilds(admin, [
    ...["v1.0.1 two.exe", "v1.0 one.exe · latest", "v0.1.0 ferrymoth.exe"],
    ...["v1.0.1 two.exe", "v1.0 one.exe · catalog latest", "v0.1.0 ferrymoth.exe"],
  ]);
  expect(await membersLatest()).toBe("1.0");

  await rowButton(admin, "two.exe", "Make latest").click();
  await admin.expectToast("Latest set to v1.0.1");
  expect(await membersLatest()).toBe("1.0.1");

  await rowButton(admin, "two.exe", "Delete").click();
  await admin.expectToast("Deleted cloud build v1.0.1");
  await expectBuilds(admin, [
    ...["v1.0 one.exe · latest", "v0.1.0 ferrymoth.exe"],
    ...["v1.0.1 two.exe", "v1.0 one.exe · catalog latest", "v0.1.0 ferrymoth.exe"],
  ]);
  expect(await membersLatest()).toBe("1.0");
});

test("a refused upload keeps the form; a first one publishes the product with its copy", async ({
  admin,
  member,
}) => {
  const copy = { name: "Kite", tagline: "Flies", description: "On a string.", accent: "mint" };
  await admin.native.call("create_product", { id: "kite", ...copy });
  await admin.start();
  await openSection(admin, "Release desk");
  await admin.page.getByLabel("Product").selectOption("Kite");
  await chooseFile(admin, "Choose .exe", "kite.exe", sampleBuild("kite"));
  await admin.page.getByLabel("Changelog notes").fill("First flight");

  const allow = await refuseWrites(admin, "/rest/v1/products", "Not today");
  await admin.button("Upload (local + cloud)").click();
  await expectError(admin, "Not today");
  expect(await versionField(admin).inputValue()).toBe("0.1.0");
  expect(await admin.page.getByLabel("Changelog notes").inputValue()).toBe("First flight");

  await allow();
  await admin.button("Upload (local + cloud)").click();
  await admin.expectToast("Uploaded kite v0.1.0 (local + cloud · latest)");
  await member.start();
  expect(await localProduct(member, "kite")).toMatchObject({ ...copy, latestVersion: "0.1.0" });
});

test("the desk shows the selected product, whichever list answers last", async ({ admin: pc }) => {
  const ferrymothsList = (url: URL) => url.searchParams.get("product_id") === "eq.ferrymoth";
  const held: Route[] = [];
  // A damaged build in the cache fails its list, which takes nothing from the cloud's.
  const damaged = join(pc.native.dataRoot, "releases", "cindermeter", "0.0.9");
  mkdirSync(damaged, { recursive: true });
  writeFileSync(join(damaged, "manifest.json"), "{");
  await pc.page.route(ferrymothsList, (route) => held.push(route));
  await openSection(pc, "Release desk");
  await expect.poll(() => held.length).toBe(1);
  await chooseFile(pc, "Choose .exe", "moth.exe", "");
  await versionField(pc).fill("7.0");
  await pc.page.getByLabel("Tagline").fill("Never saved");

  await pc.page.getByLabel("Product").selectOption("CinderMeter");
  const builds = ["v0.1.0 cindermeter.exe · latest"];
  await expectBuilds(pc, builds);
  expect(await errorLine(pc)).toEqual(["unexpected end of input at line 1 column 1"]);
  await held[0]?.continue();
  await (await held[0]?.request().response())?.finished();

  await pc.page.getByText("No file selected").waitFor();
  expect(await versionField(pc).inputValue()).toBe("7.0");
  expect(await pc.page.getByLabel("Tagline").inputValue()).toBe(
    (await localProduct(pc, "cindermeter"))?.tagline,
  );
  expect(await listedBuilds(pc)).toEqual(builds);
});

test("a launcher build is published under its file's version, and offered", async ({
  admin,
  member,
  cloud,
}) => {
  const mislabelled = { version: "0.0.4", filename: "setup-0.0.5.exe", bytes: Buffer.from("old") };
  await publishAsAdmin(cloud, { productId: "orlint-launcher", ...mislabelled });
  await openSection(admin, "Site launcher");
  await expectVersion(admin, "0.0.5");
  expect(await admin.button("Upload to cloud").isDisabled()).toBe(true);

  await chooseFile(admin, "Choose setup.exe", "Orlint Launcher_9.2.0_x64-setup.exe", "new");
  await expectVersion(admin, "9.2.0");
  await versionField(admin).fill("9.3.0");
  await admin.button("Upload to cloud").click();
  await admin.expectToast("Published launcher v9.2.0 (latest for site)");
  await expectVersion(admin, "9.2.1");
  await member.start();
  for (const pc of [admin, member]) {
    await pc.page.locator(".launcher-update-banner", { hasText: "→ v9.2.0" }).waitFor();
  }

  await chooseFile(admin, "Choose setup.exe", "setup.exe", "newer");
  await admin.page.getByLabel("Mark as latest").uncheck();
  await versionField(admin).fill("v");
  await admin.button("Upload to cloud").click();
  await expectError(admin, "Version is required");
  await versionField(admin).fill("v9.4.0");
  await admin.button("Upload to cloud").click();
  await admin.expectToast("Uploaded launcher v9.4.0");
  await rowButton(admin, "v9.4.0", "Make latest").click();
  await admin.page.locator(".launcher-update-banner", { hasText: "→ v9.4.0" }).waitFor();

  await rowButton(admin, "v9.4.0", "Delete").click();
  await admin.expectToast("Deleted launcher v9.4.0");
  await expectVersion(admin, "9.2.0");
  await admin.page.locator(".launcher-update-banner", { hasText: "→ v9.2.0" }).waitFor();
  expect(await listedBuilds(admin)).toEqual([
    "v9.2.0 Orlint Launcher_9.2.0_x64-setup.exe · latest",
    "v0.0.4 setup-0.0.5.exe · mismatched EXE name",
  ]);
  expect(await row(admin, "v0.0.4").locator(".error-text").textContent()).toBe(
    "Tag is v0.0.4 but file is setup-0.0.5.exe — delete this row.",
  );
  expect(await rowButton(admin, "v0.0.4", "Make latest").isDisabled()).toBe(true);
});

test("a reset wipes this PC and leaves its administrator signed in with the cloud's catalog", async ({
  admin: pc,
  cloud,
}) => {
  const productId = "cindermeter";
  const products = (await signInAsAdmin(cloud)).from("products");
  await products
    .insert({ id: "cloud-only", name: "Cloud Only", is_published: true })
    .throwOnError();
  await pc.native.call("install_product", { productId });
  const local = { productId, version: "5.0", changelogNotes: [], setLatest: false };
  await pc.native.call("upload_release", { ...local, sourcePath: await tempFile("local.exe", "") });
  await openSection(pc, "Release desk");
  await pc.page.getByLabel("Product").selectOption(productId);
  await row(pc, "local.exe").waitFor();

  await openSection(pc, "Danger zone");
  await pc.button("Reset local data").click();
  await pc.expectToast("Local data reset");
  expect(await errorLine(pc)).toEqual([]);
  expect(await pc.native.call("get_current_user", {})).toMatchObject({ isAdmin: true });
  const statuses = (await pc.native.call("get_all_statuses", {})) as ProductStatus[];
  expect(statuses.filter((status) => status.installed)).toEqual([]);
  await pc.button("Cloud Only").waitFor();
  await openSection(pc, "Release desk");
  expect(await row(pc, "local.exe").count()).toBe(0);
});

test.for([
  ["Release desk", "cindermeter"],
  ["Site launcher", "orlint-launcher"],
] as const)(
  "a latest build deleted on the %s when the builds left cannot be read says none is the latest",
  async ([section, productId], { admin: pc, cloud }) => {
    for (const version of ["9.8.0", "9.9.0"]) {
      await publishAsAdmin(cloud, { productId, version, bytes: Buffer.from(version) });
    }
    await openSection(pc, section);
    if (section === "Release desk") await pc.page.getByLabel("Product").selectOption(productId);
    await row(pc, "v9.9.0").waitFor();
    const readsHeir = (url: URL) =>
      url.pathname === "/rest/v1/releases" &&
      url.searchParams.get("select") === "id" &&
      url.searchParams.get("limit") === "1";
    await pc.page.route(readsHeir, (route) => route.abort());

    await rowButton(pc, "v9.9.0", "Delete").click();
    await expectError(
      pc,
      expect.stringMatching(
        /^Deleted the build, but no build is the latest now — choose one with Make latest \(.+\)$/,
      ),
    );
    const cloudRows = () => pc.page.locator(".release-row", { hasText: `${productId}.exe` });
    await expect
      .poll(() => cloudRows().allInnerTexts())
      .not.toContainEqual(expect.stringContaining("v9.9.0"));
    expect(await listedBuilds(pc)).not.toContainEqual(expect.stringMatching(/ · latest$/));
    expect(await pc.page.locator(".toast", { hasText: "Deleted" }).count()).toBe(0);
  },
);
