/** Whatever befalls the launcher, its files read, a tool is whole or absent, and a retry works. */
import { execFileSync } from "node:child_process";
import { randomBytes, randomInt } from "node:crypto";
import { globSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:https";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { beforeEach, expect, onTestFinished, test } from "vitest";
import type { ProductStatus } from "../../ui/src/native/types.ts";
import { cacheBuild, listen, serve, sha256, signInAsLocalAdmin } from "../support/builds.ts";
import { type Headless, headlessProgram, startHeadless } from "../support/headless.ts";

const MiB = 1024 * 1024;
const ferrymoth = { productId: "ferrymoth" };
const builds = [randomBytes(2 * MiB), randomBytes(2 * MiB), randomBytes(2 * MiB)] as const;

let dataHome: string;
let serverUrl: string;

beforeEach(async () => {
  dataHome = mkdtempSync(join(tmpdir(), "orlint faults "));
  const server = await serve(({ url }, response) => response.end(builds[Number(url?.slice(1))]));
  serverUrl = server.url;
  return () => {
    server.stop();
    rmSync(dataHome, { recursive: true, force: true });
  };
});

function start(command?: [string, ...string[]]): Headless {
  const pc = startHeadless({ dataHome, command });
  onTestFinished(pc.stop);
  return pc;
}

/** All under one version, so that each download replaces the cached build. */
function remoteBuild(number: number) {
  return {
    version: "1",
    downloadUrl: serverUrl + number,
    sha256: sha256(builds[number] as Buffer),
  };
}

async function update(pc: Headless, number: number) {
  await signInAsLocalAdmin(pc);
  await pc.call("set_shell_theme", { theme: `theme ${number}` });
  await cacheBuild(pc, remoteBuild(number));
  await pc.call("install_product", ferrymoth);
}

/** Checks every file, and gives the checksum of the installed tool if there is one. */
async function expectSound(pc: Headless, view = ""): Promise<string | undefined> {
  const checksumOf = (path: string) => sha256(readFileSync(view + path));
  for (const name of globSync("**/*.json", { cwd: view + pc.dataRoot })) {
    const path = join(pc.dataRoot, name);
    const record = JSON.parse(readFileSync(view + path, "utf8"));
    if (name.endsWith("manifest.json")) {
      expect(checksumOf(join(dirname(path), record.filename))).toBe(record.sha256);
    }
  }
  const { installed } = await pc.call<ProductStatus>("get_product_status", ferrymoth);
  if (installed) expect(checksumOf(installed.path)).toBe(installed.releaseSha256);
  return installed?.releaseSha256 ?? undefined;
}

test("killed at random moments of saves, downloads and installs", async () => {
  let pc = start();
  await signInAsLocalAdmin(pc);
  const began = performance.now();
  await update(pc, 0);
  const oneUpdate = performance.now() - began;

  for (let round = 1; round <= 80; round++) {
    const isFirstInstall = round % 4 === 0;
    if (isFirstInstall) await pc.call("uninstall_product", ferrymoth);
    const interrupted = update(pc, round % 3).catch(() => {});
    await Promise.race([interrupted, sleep(randomInt(Math.ceil(oneUpdate)))]);
    await pc.stop();

    pc = start();
    const installed = await expectSound(pc);
    if (!isFirstInstall) expect(installed, "the tool that worked is lost").toBeDefined();
    await update(pc, (round + 2) % 3);
    expect(await expectSound(pc)).toBe(remoteBuild((round + 2) % 3).sha256);
  }
  expect(globSync("**/*.{part,old,previous}", { cwd: pc.dataRoot })).toEqual([]);
});

test("a full disk fails the command and harms nothing", async () => {
  const onSmallDisk = 'mount -t tmpfs -o size=12m tmpfs "$XDG_DATA_HOME" && exec "$0"';
  const pc = start([
    "unshare",
    "--map-root-user",
    "--mount",
    "sh",
    "-c",
    onSmallDisk,
    headlessProgram,
  ]);
  await update(pc, 0);
  await cacheBuild(pc, remoteBuild(1));
  const view = `/proc/${pc.pid}/root`;
  const filler = join(view, dataHome, "filler");
  const files = () => globSync("**", { cwd: view + pc.dataRoot }).sort();
  const before = files();

  expect(() => writeFileSync(filler, Buffer.alloc(12 * MiB))).toThrow(/ENOSPC/);
  for (const attempt of [
    () => pc.call("set_shell_theme", { theme: "another" }),
    () => pc.call("reorder_products", { order: ["cindermeter"] }),
    () => cacheBuild(pc, remoteBuild(2)),
    () => pc.call("install_product", ferrymoth),
  ]) {
    await expect(attempt()).rejects.toMatch(/No space left on device/);
    expect(files()).toEqual(before);
    expect(await expectSound(pc, view)).toBe(remoteBuild(0).sha256);
  }

  rmSync(filler);
  await update(pc, 2);
  expect(await expectSound(pc, view)).toBe(remoteBuild(2).sha256);
});

test("a server that stalls, cuts off, lies or is not who it claims", async () => {
  let pc = start();
  await update(pc, 0);
  const stalling = Promise.withResolvers<void>();
  const bad = await serve(({ url }, response) => {
    if (url === "/lie") return response.end(builds[2]);
    response.setHeader("Content-Length", builds[1].length);
    response.write(builds[1].subarray(0, MiB), () =>
      url === "/cut" ? response.destroy() : stalling.resolve(),
    );
  });
  const impostor = await listen(
    createServer(selfSignedIdentity(), (_, response) => response.end(builds[1])),
    "https",
  );
  onTestFinished(bad.stop);
  onTestFinished(impostor.stop);
  const cacheFrom = (downloadUrl: string) => cacheBuild(pc, { ...remoteBuild(1), downloadUrl });

  await expect(cacheFrom(`${bad.url}lie`)).rejects.toMatch(/failed checksum verification/);
  await expect(cacheFrom(`${bad.url}cut`)).rejects.toMatch(/^Download write failed: /);
  await expect(cacheFrom(impostor.url)).rejects.toMatch(/^Download failed: .*certificate/);
  cacheFrom(`${bad.url}stall`).catch(() => {});
  await stalling.promise;
  await pc.stop();

  pc = start();
  await pc.call("install_product", ferrymoth);
  expect(await expectSound(pc)).toBe(remoteBuild(0).sha256);
  await update(pc, 1);
  expect(await expectSound(pc)).toBe(remoteBuild(1).sha256);
});

function selfSignedIdentity() {
  const options = "req -x509 -newkey rsa:2048 -nodes -keyout - -subj /CN=127.0.0.1".split(" ");
  const pem = execFileSync("openssl", options, { stdio: "pipe" });
  return { key: pem, cert: pem };
}
