import { existsSync } from "node:fs";
import { join } from "node:path";
import { expect } from "vitest";
import { type Pc, test } from "../support/browser.ts";
import { type LocalCloud, publishAsAdmin, signInAsAdmin } from "../support/cloud.ts";

const publishLauncher = (cloud: LocalCloud, version: string, script: string) =>
  publishAsAdmin(cloud, {
    productId: "orlint-launcher",
    version,
    bytes: Buffer.from(`#!/bin/sh\n${script}\n`),
  });

const runningVersion = (pc: Pc) => pc.native.call<string>("get_app_version");
const offer = (pc: Pc) => pc.page.locator(".launcher-update-banner span").allTextContents();

async function offerAtNextStart(pc: Pc) {
  await pc.start();
  return offer(pc);
}

test("a rebuild is offered until it is dismissed, and a failed update does not dismiss it", async ({
  member: pc,
  cloud,
}) => {
  const version = await runningVersion(pc);
  await publishLauncher(cloud, version, "# the first build");
  expect(await offerAtNextStart(pc)).toEqual([]);

  const rebuild = await publishLauncher(cloud, version, "# a rebuild");
  const bucket = (await signInAsAdmin(cloud)).storage.from("releases");
  await bucket.upload(rebuild.storage_path, Buffer.from("tampered with"), { upsert: true });
  expect(await offerAtNextStart(pc)).toEqual([` new build of v${version}`]);
  await pc.button("Update launcher").click();
  await pc.expectToast("Downloaded installer failed checksum verification");
  expect(await pc.button("Update launcher").isEnabled()).toBe(true);

  expect(await offerAtNextStart(pc)).toHaveLength(1);
  await pc.button("Later").click();
  expect(await offer(pc)).toEqual([]);
  expect(await offerAtNextStart(pc)).toEqual([]);
});

test("a newer version is offered at every start, and taking it runs its installer", async ({
  member: pc,
  cloud,
}) => {
  const installed = join(pc.native.dataRoot, "installer-ran");
  await publishLauncher(cloud, "99.0", `touch '${installed}'`);
  await pc.start();
  await pc.button("Later").click();
  expect(await offerAtNextStart(pc)).toEqual([` v${await runningVersion(pc)} → v99.0`]);

  await pc.button("Update launcher").click();
  await pc.expectToast("Installer started — Orlint will close");
  expect(await pc.button("Updating…").isDisabled()).toBe(true);
  await expect.poll(() => existsSync(installed)).toBe(true);
});
