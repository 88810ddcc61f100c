import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { dirname, join } from "node:path";
import { afterAll, afterEach, beforeAll, beforeEach, expect, onTestFinished, test } from "vitest";
import app from "../../config/app.json" with { type: "json" };
import { serve, sha256 } from "../support/builds.ts";
import { built, folders, type Machine, repository, startMachine, windowsKey } from "./machine.ts";
import { type Runtime, startRuntime } from "./page.ts";

const folder = `${folders.local}\\Programs\\Orlint Launcher`;
const program = `${folder}\\orlint-launcher.exe`;
const shortcut = `${folders.roaming}\\Microsoft\\Windows\\Start Menu\\Programs\\Orlint Launcher.lnk`;
const uninstallKey = `${windowsKey}\\Uninstall\\${app.identifier}`;
const schemeCommand = "HKCU\\Software\\Classes\\orlint\\shell\\open\\command";
const installedFiles = ["WebView2Loader.dll", "orlint-launcher.exe", "uninstall.exe"];

let machine: Machine;
let runtime: Runtime;
let oldSetup: string;
let newSetup: string;

/** An installer of the launcher with `mark` appended, by which the builds are told apart. */
function makeInstaller(mark: string): string {
  const build = Buffer.concat([readFileSync(built.launcher), Buffer.from(mark)]);
  const marked = machine.hostPath(machine.put(`C:\\${mark}\\launcher.exe`, build));
  execFileSync("makensis", [
    `-DPROGRAM=${marked}`,
    `-DLOADER=${built.standInLoader}`,
    `-DOUTPUT_FOLDER=${dirname(marked)}`,
    join(repository, "packaging/installer.nsi"),
  ]);
  return `C:\\${mark}\\Orlint Launcher_${app.version}_x64-setup.exe`;
}

const read = (path: string) => readFileSync(machine.hostPath(path));
const exists = (path: string) => existsSync(machine.hostPath(path));
const filesIn = (path: string) => readdirSync(machine.hostPath(path)).sort();
const installedMark = (path = program) => read(path).subarray(-3).toString();
const run = (...command: string[]) => machine.start(command, runtime.env).exitCode;

async function startLauncher(path = program) {
  const exitCode = run(path);
  return { exitCode, page: await (await runtime.nextPage()).load() };
}

/** Has a running launcher download the new installer and hand over to it. */
async function selfUpdate(path = program): Promise<void> {
  const installer = read(newSetup);
  const server = await serve((_, response) => response.end(installer));
  onTestFinished(server.stop);
  const { page, exitCode } = await startLauncher(path);
  await page.host.invoke("apply_launcher_update", {
    downloadUrl: `${server.url}setup.exe`,
    expectedSha256: sha256(installer),
  });
  expect(await exitCode).toBe(0);
}

async function expectLauncherToReturn(): Promise<void> {
  const page = await (await runtime.nextPage()).load();
  expect(await page.host.invoke("get_app_version", {})).toBe(app.version);
}

const expectSetupToEnd = () =>
  expect.poll(() => machine.find({ className: "#32770" })).toBeUndefined();

beforeAll(async () => {
  [machine, runtime] = await Promise.all([startMachine(), startRuntime()]);
  oldSetup = makeInstaller("old");
  newSetup = makeInstaller("new");
});

beforeEach(async () => expect(await run(oldSetup, "/S")).toBe(0));

afterEach(async () => {
  await machine.endSession();
  await machine.reg("delete", uninstallKey, "/f");
  rmSync(machine.hostPath(folder), { recursive: true, force: true });
});

afterAll(async () => {
  runtime?.stop();
  await machine?.stop();
});

test("a silent install gives the user the program, its entries and its scheme", async () => {
  expect(filesIn(folder)).toEqual(installedFiles);
  expect(exists(shortcut)).toBe(true);
  expect(await machine.registryText(schemeCommand)).toBe(`"${program}" "%1"`);
  expect(await machine.registryText(uninstallKey, "DisplayVersion")).toBe(app.version);
});

test("the self-update replaces the running launcher where it is, and starts the new one", async () => {
  const chosen = "C:\\Chosen\\orlint-launcher.exe";
  expect(await run(oldSetup, "/S", "/D=C:\\Chosen")).toBe(0);
  await selfUpdate(chosen);
  await expectLauncherToReturn();
  await expectSetupToEnd();
  expect(installedMark(chosen)).toBe("new");
  expect(filesIn("C:\\Chosen")).toEqual(installedFiles);
});

test("a self-update that fails says so, and brings the old launcher back", async () => {
  mkdirSync(machine.hostPath(`${program}.new`));
  await selfUpdate();
  await expectLauncherToReturn();
  const texts = await machine.answerDialog("Orlint Launcher Setup", "OK");
  expect(texts).toContain(`The files could not be written to ${folder}.`);
  await expectSetupToEnd();
  expect(installedMark()).toBe("old");
});

test("a self-update that fills the disk brings the old launcher back too", async () => {
  const update = machine.put("C:\\OrlintLauncher_update_1.exe", read(newSetup));
  expect(await machine.start([update, "/S"], runtime.env, 1024).exitCode).toBe(2);
  expect(filesIn(folder)).toEqual(installedFiles);
  expect(installedMark()).toBe("old");
  await expectLauncherToReturn();
});

test("installing over a running launcher has it end first", async () => {
  const { exitCode } = await startLauncher();
  expect(await run(newSetup, "/S")).toBe(0);
  expect(await exitCode).toBe(0);
  expect(installedMark()).toBe("new");
});

test("a program that stays in use is left whole, and the installer fails", async () => {
  const stubborn = readFileSync(built.sampleTool);
  const { child } = machine.start([machine.put(program, stubborn)]);
  onTestFinished(() => void child.kill("SIGKILL"));
  await expect.poll(() => readFileSync(`/proc/${child.pid}/maps`, "utf8")).toContain("kernel32");
  expect(await run(newSetup, "/S")).toBe(2);
  expect(read(program).equals(stubborn)).toBe(true);
  expect(filesIn(folder)).toEqual(installedFiles);
});

test("uninstalling ends the launcher and removes all but the data root", async () => {
  const { page, exitCode } = await startLauncher();
  await page.host.invoke("plugin:autostart|enable", {});
  await page.host.invoke("get_catalog", {});

  // The uninstaller carries on as a copy of itself, whose last step is the one awaited here.
  await run(`${folder}\\uninstall.exe`, "/S");
  await expect.poll(() => machine.registryText(uninstallKey, "DisplayName")).toBeUndefined();
  expect(await exitCode).toBe(0);
  expect([folder, shortcut].filter(exists)).toEqual([]);
  expect(await machine.registryText(schemeCommand)).toBeUndefined();
  expect(await machine.registryText(`${windowsKey}\\Run`, "Orlint Launcher")).toBeUndefined();
  expect(exists(`${folders.dataRoot}\\catalog.json`)).toBe(true);
});
