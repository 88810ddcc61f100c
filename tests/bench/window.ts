/** The size, start, rest and heaviest work of the real window, linked to a local cloud. */
import assert from "node:assert/strict";
import { randomBytes } from "node:crypto";
import { cpSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { brotliCompressSync } from "node:zlib";
import app from "../../config/app.json" with { type: "json" };
import { packAssetTable } from "../../scripts/lib/asset-table.ts";
import { serve, sha256 } from "../support/builds.ts";
import { connect } from "../support/cloud.ts";
import type { Launcher } from "../support/launcher.ts";
import { Person } from "../support/person.ts";
import { until } from "../support/screen.ts";
import { startWorld } from "../support/world.ts";
import { inTurns, MiB, peakMemory, report, reportAgainst, timed } from "./report.ts";

declare global {
  interface Window {
    webkit: { messageHandlers: { orlint: object } };
    commandCount: number;
  }
}

const world = await startWorld();
const indexHtml = readFileSync(join(world.pageFolder, "index.html"), "utf8");

function mainModule() {
  const [, path = ""] = /<script[^>]* src="([^"]+)"/.exec(indexHtml) ?? [];
  const script = readFileSync(join(world.pageFolder, path));
  report("main script module", script.length, "bytes", 684_610);
  report("the same, compressed", brotliCompressSync(script).length, "bytes", 184_280);
}

/** An asset table of the page, with one more script that runs before the page's own. */
async function pageWithScript(script: string, folder: string): Promise<string> {
  cpSync(world.pageFolder, folder, { recursive: true });
  const html = indexHtml.replace("<head>", `<head><script>${script}</script>`);
  writeFileSync(join(folder, "index.html"), html);
  writeFileSync(`${folder}.assets`, await packAssetTable(folder));
  return `${folder}.assets`;
}

/** Both windows tell of their arrival in the same way: by a request to a server of ours. */
async function start() {
  let arrive = () => {};
  const finish = await serve((_, response) => response.end(arrive()));
  world.onStop(finish.stop);
  const tell = `fetch("${finish.url}", { mode: "no-cors" })`;
  const tellAtSignIn = `new MutationObserver((_, observer) => {
    if (document.querySelector(".login-card")) { observer.disconnect(); ${tell}; }
  }).observe(document, { childList: true, subtree: true })`;

  const { pc } = new Person(world);
  const env = { ORLINT_ASSET_TABLE: await pageWithScript(tellAtSignIn, join(pc.home, "page")) };
  const bareArgs = [`${app.window.width}`, `${app.window.height}`, `<script>${tell}</script>`];

  const timeStart = (startProgram: () => Launcher) => async () => {
    const arrival = Promise.withResolvers<void>();
    arrive = arrival.resolve;
    const began = performance.now();
    const program = startProgram();
    await Promise.race([arrival.promise, program.exited]);
    const time = performance.now() - began;
    assert(program.running, program.log);
    await program.stop();
    return time;
  };
  const times = await inTurns(
    11,
    timeStart(() => pc.start([], env, "orlint-launcher-automated")),
    timeStart(() => pc.start(bareArgs, {}, "orlint-bare-window")),
  );
  reportAgainst("start to the sign-in screen", times, 2, "a bare window");
}

/** The fields of a process's status line, from its state on; none once it has ended. */
function statusFields(pid: number | string): string[] {
  try {
    return readFileSync(`/proc/${pid}/stat`, "utf8").split(") ").at(-1)?.split(" ") ?? [];
  } catch {
    return [];
  }
}

/** In milliseconds, over all of its threads. The kernel counts in hundredths of a second. */
function processorTime(pid: number): number {
  const [user, system] = statusFields(pid).slice(11);
  return (Number(user) + Number(system)) * 10;
}

/** Runs in the page: counts what it sends to the native side from now on. */
function countCommands() {
  const channel = Object.getPrototypeOf(window.webkit.messageHandlers.orlint);
  const post = channel.postMessage;
  window.commandCount = 0;
  channel.postMessage = function (text: string) {
    window.commandCount++;
    return post.call(this, text);
  };
}

async function restInTray({ launcher, page }: Person) {
  const commandCount = () => page.evaluate(() => window.commandCount);
  await page.evaluate(countCommands);
  // The window polls while it shows, which proves that the count counts.
  await until(commandCount);
  await launcher.closeWindow();
  await until(() => page.evaluate(() => document.hidden));

  const [commandsBefore, timeBefore] = [await commandCount(), processorTime(launcher.pid)];
  const rest = await timed(() => sleep(30_000));
  const share = (100 * (processorTime(launcher.pid) - timeBefore)) / rest;
  report("hidden in the tray for 30 s", (await commandCount()) - commandsBefore, "commands", 0);
  report("the launcher's share of a core meanwhile", share, "%", 0.5);
  await launcher.chooseFromTray("Open Orlint");
}

/** The id of the launcher's child of that name, which the kernel cuts to 15 characters. */
function childOf({ pid }: Launcher, name: string): number {
  const children = readdirSync("/proc").filter((id) => statusFields(id)[1] === String(pid));
  const nameOf = (id: string) => readFileSync(`/proc/${id}/comm`, "utf8").trim();
  return Number(children.find((id) => nameOf(id) === name.slice(0, 15)));
}

async function publishBigBuild(admin: Person) {
  const [version, build] = ["2.0.0", randomBytes(256 * MiB)];
  await admin.opensSettings("Release desk");
  await admin.fillsIn({ Version: version });
  await admin.picksBuild("Big.exe", build);
  const time = await timed(async () => {
    await admin.clicks("Upload (local + cloud)");
    await admin.seesPublished(version);
  });

  const { data: row } = await connect(world.cloud)
    .from("releases")
    .select("sha256, download_url")
    .eq("version", version)
    .single()
    .throwOnError();
  const stored = await (await fetch(row.download_url)).bytes();
  assert.deepEqual([row.sha256, sha256(stored)], [sha256(build), sha256(build)]);

  report("publish a 256 MiB build, its checksum verified", time, "ms");
  report("peak memory of the launcher", peakMemory(admin.launcher.pid), "MiB");
  for (const name of ["WebKitWebProcess", "WebKitNetworkProcess"]) {
    report(`peak memory of its ${name}`, peakMemory(childOf(admin.launcher, name)), "MiB");
  }
}

try {
  mainModule();
  await start();
  const admin = new Person(world);
  await admin.startsLauncher();
  await admin.signsIn(world.cloud.admin);
  await restInTray(admin);
  await publishBigBuild(admin);
} finally {
  await world.stop();
}
