import { expect } from "vitest";
import { test as base } from "../support/browser.ts";
import {
  chooseFile,
  expectError,
  listedBuilds,
  openSection,
  rowButton,
} from "../support/settings.ts";
import { serveSite } from "../support/site.ts";

const test = base
  // biome-ignore lint/correctness/noEmptyPattern: a fixture names the ones it needs by destructuring
  .extend("unlinkedSite", { scope: "file" }, async ({}, { onCleanup }) => {
    const site = await serveSite();
    onCleanup(site.stop);
    return site;
  })
  /** An administrator, whom only the native side knows, on a build without a cloud link. */
  .extend("unlinked", async ({ openPc, unlinkedSite }) => {
    const pc = await openPc(unlinkedSite);
    await pc.native.call("sync_cloud_session", { email: "ada@example.com", isAdmin: true });
    await pc.start();
    return pc;
  });

test("without a cloud link, builds stay on this PC and the cloud's forms say so", async ({
  unlinked: pc,
}) => {
  await openSection(pc, "Release desk");
  expect(await pc.button("Publish catalog").isDisabled()).toBe(true);
  await chooseFile(pc, "Choose .exe", "moth.exe", "a build");
  await pc.button("Upload release").click();
  await pc.expectToast("Uploaded ferrymoth v0.1.0 (this PC only — cloud not linked)");
  await expect.poll(() => listedBuilds(pc)).toEqual(["v0.1.0 moth.exe · catalog latest"]);

  await openSection(pc, "Site launcher");
  await chooseFile(pc, "Choose setup.exe", "setup.exe", "an installer");
  await pc.button("Upload to cloud").click();
  await expectError(pc, "Orlint cloud is not linked on this build");

  await openSection(pc, "Account");
  expect(await pc.page.getByLabel("Display name").isDisabled()).toBe(true);
  await openSection(pc, "Feedback");
  expect(await pc.button("Send feedback").count()).toBe(0);
});

test("with an empty catalog the desk refuses builds until a program is added", async ({
  unlinked: pc,
}) => {
  await openSection(pc, "Library");
  for (const name of ["FerryMoth", "CinderMeter"]) {
    await rowButton(pc, name, "Remove").click();
    await pc.expectToast(`Removed ${name}`);
  }

  await openSection(pc, "Release desk");
  expect(await pc.button("Save copy & accent").count()).toBe(0);
  await chooseFile(pc, "Choose .exe", "kite.exe", "a build");
  await pc.button("Upload release").click();
  await expectError(pc, "Product not found — add it under New program first");

  await openSection(pc, "New program");
  await pc.page.getByLabel("Id (slug)").fill("kite");
  await pc.page.getByLabel("Display name").fill("Kite");
  await pc.button("Add program").click();
  await pc.expectToast("Added Kite to catalog");
  await openSection(pc, "Release desk");
  expect(await pc.page.getByLabel("Tagline").inputValue()).toBe("Kite — added in Orlint");
});
