import { randomBytes } from "node:crypto";
import { readFileSync } from "node:fs";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, test } from "vitest";
import app from "../../config/app.json" with { type: "json" };
import { inkCanvas } from "../support/canvas.ts";
import { screenSize, until } from "../support/screen.ts";
import { built, folders, type Machine, messages, startMachine, windowsKey } from "./machine.ts";
import { type Page, type Runtime, startRuntime } from "./page.ts";

const folder = "C:\\Tarvik tools";
const program = `${folder}\\orlint-launcher.exe`;
const mainWindow = { className: `${app.identifier}.window` };
const inFront = { ...mainWindow, visible: true, minimized: false, foreground: true };

let machine: Machine;
let runtime: Runtime;

const launch = (...args: string[]) => machine.start([program, ...args], runtime.env);

async function closeWindow(): Promise<void> {
  await machine.post(await machine.waitFor(mainWindow), messages.close);
  await machine.waitFor({ ...mainWindow, visible: false });
}

async function clickTrayIcon(button: "left" | "right"): Promise<void> {
  const { x, y } = await machine.waitFor({ text: "Wine System Tray", visible: true });
  await machine.screen.xdotool("mousemove", x + 9, y + 9, "click", button === "left" ? 1 : 3);
}

async function chooseFromTrayMenu(item: "open" | "quit"): Promise<void> {
  await clickTrayIcon("right");
  const { x, y, height } = await machine.waitFor({ className: "#32768", visible: true });
  const row = Math.round(height * (item === "open" ? 0.25 : 0.75));
  await machine.screen.xdotool("mousemove", x + 30, y + row, "click", 1);
}

beforeAll(async () => {
  [machine, runtime] = await Promise.all([startMachine(), startRuntime()]);
  machine.put(program, readFileSync(built.launcher));
  machine.put(`${folder}\\WebView2Loader.dll`, readFileSync(built.standInLoader));
});

afterEach(() => machine.endSession());

afterAll(async () => {
  runtime?.stop();
  await machine?.stop();
});

describe("a running launcher", () => {
  let launcher: ReturnType<typeof launch>;
  let page: Page;

  beforeEach(async () => {
    launcher = launch();
    page = await (await runtime.nextPage()).load();
  });

  afterEach(() => expect(page.calls("fault")).toEqual([]));

  test("opens centred at its size, keeps its least size, and has the page fill it", async () => {
    const window = await machine.waitFor(inFront);
    expect(window).toMatchObject({ text: "Orlint Launcher", width: 1360, height: 860 });
    expect(window.x + window.width / 2).toBe(screenSize.width / 2);
    expect(Math.abs(window.y + window.height / 2 - screenSize.height / 2)).toBeLessThan(30);
    expect(page.calls("Bounds").at(-1)).toEqual([0, 0, 1360, 860]);
    await page.awaitCall("MoveFocus");

    await machine.resize(window, 300, 200);
    await machine.waitFor({ ...mainWindow, width: 960, height: 640 });
    await expect.poll(() => page.calls("Bounds").at(-1)).toEqual([0, 0, 960, 640]);
  });

  test("hides when closed, and a second launch, a deep link or the tray brings it back", async () => {
    const launchAgain = async (...args: string[]) => expect(await launch(...args).exitCode).toBe(0);
    for (const bringBack of [
      () => launchAgain(),
      () => launchAgain("orlint://open/zoë"),
      () => clickTrayIcon("left"),
      () => chooseFromTrayMenu("open"),
    ]) {
      await closeWindow();
      await expect.poll(() => page.calls("IsVisible").at(-1)).toBe(false);
      await bringBack();
      await machine.waitFor(inFront);
      await expect.poll(() => page.calls("IsVisible").at(-1)).toBe(true);
    }
    expect(await page.host.invoke("plugin:deep-link|get_current", {})).toEqual([
      "orlint://open/zo%C3%AB",
    ]);
  });

  test("counts as hidden while minimised, and is restored by a second launch", async () => {
    const minimize = 0xf020;
    await machine.post(await machine.waitFor(inFront), messages.systemCommand, minimize);
    await expect.poll(() => page.calls("IsVisible").at(-1)).toBe(false);
    launch();
    await machine.waitFor({ ...inFront, width: 1360 });
    await expect.poll(() => page.calls("IsVisible").at(-1)).toBe(true);
  });

  test("returns to the tray when the taskbar restarts", async () => {
    await closeWindow();
    await machine.restartTaskbar(await machine.waitFor({ className: `${app.identifier}.tray` }));
    await until(async () => {
      await clickTrayIcon("left");
      return machine.find(inFront);
    });
  });

  test("exits with 0 on Quit, even under a dialog, and closes its page", async () => {
    await page.order("dialog", { kind: 1, message: "Sure?" });
    await machine.waitFor({ className: "#32770", visible: true });
    await chooseFromTrayMenu("quit");
    expect(await launcher.exitCode).toBe(0);
    await page.ended;
    expect(page.calls("Close")).toHaveLength(1);
  });

  test("outlasts a request to close each of its windows, but not the user's session", async () => {
    for (const role of ["events", "instance", "tray"]) {
      const hidden = await machine.waitFor({ className: `${app.identifier}.${role}` });
      await machine.post(hidden, messages.close);
    }
    await closeWindow();
    expect(await page.host.invoke("get_app_version", {})).toBe(app.version);
    await machine.endSession();
    expect(await launcher.exitCode).toBe(0);
  });

  test("leaves nothing in the way of the next start when it is killed", async () => {
    launcher.child.kill("SIGKILL");
    await page.ended;
    launch();
    page = await (await runtime.nextPage()).load();
  });

  test("is dark from its first frame, the window and the web view before its page", async () => {
    // The stand-in's web view paints nothing, so the window's own background shows.
    await machine.waitFor({ ...inFront, middle: inkCanvas });
    expect(page.calls("DefaultBackgroundColor")).toEqual([[255, ...inkCanvas]]);
    const order = page.callOrder;
    expect(order.indexOf("DefaultBackgroundColor")).toBeLessThan(order.indexOf("Navigate"));
  });

  test("sets the web view up, with its profile in the local folder", async () => {
    expect(page.calls("CreateEnvironment")).toEqual([
      `${folders.local}\\${app.identifier}\\webview`,
    ]);
    for (const setting of [
      "AreDefaultScriptDialogsEnabled",
      "IsStatusBarEnabled",
      "AreDevToolsEnabled",
      "IsZoomControlEnabled",
    ]) {
      expect(page.calls(setting), setting).toEqual([false]);
    }
    const document = await page.fetch(page.url.href);
    expect(document.headers.get("content-type")).toContain("text/html");
    expect(await document.text()).toContain("<title>Orlint Launcher</title>");
  });

  test("carries commands, their failures and events across the host", async () => {
    const { invoke } = page.host;
    expect(await invoke("get_app_version", {})).toBe(app.version);
    await expect(invoke("zoë_✓", {})).rejects.toContain("zoë_✓");

    await invoke("plugin:event|listen", { event: "deep-link://new-url" });
    launch("orlint://open");
    await expect
      .poll(() => page.events)
      .toEqual([{ event: "deep-link://new-url", payload: ["orlint://open"] }]);
  });

  test("serves local files within its scope, small and large, and no others", async () => {
    const icon = machine.put(`${folders.dataRoot}\\product-icons\\zoë.png`, "icon");
    const response = await page.fetch(page.host.assetUrl(icon));
    expect(response.status).toBe(200);
    expect(response.headers.get("content-type")).toBe("image/png");
    expect(response.headers.get("access-control-allow-origin")).toBe(page.url.origin);
    expect(await response.text()).toBe("icon");

    const bytes = randomBytes(9 << 20);
    const path = machine.put(`${folders.dataRoot}\\build.exe`, bytes);
    const read = await page.host.invoke("plugin:fs|read_file", { path });
    expect(bytes.equals(Buffer.from(read as ArrayBuffer))).toBe(true);

    machine.put(`${folders.roaming}\\secret.png`, "secret");
    const outside = page.host.assetUrl(`${folders.dataRoot}\\..\\secret.png`);
    expect((await page.fetch(outside)).status).toBe(403);
  });

  test("stays on its own page, and hands links and its folder to the system", async () => {
    expect(await page.order("navigation", { url: page.url })).toBe(false);
    expect(await page.order("navigation", { url: "https://example.com/" })).toBe(true);

    const opened = "HKCU\\Software\\Opened";
    for (const verb of ["HKCR\\https\\shell\\open", "HKCR\\Folder\\shell\\explore"]) {
      await machine.reg("delete", verb, "/f");
      await machine.reg("add", `${verb}\\command`, "/d", `reg add ${opened} /f /d "%1"`, "/f");
    }
    expect(await page.order("new-window", { url: "https://example.com/help" })).toBe(true);
    await expect.poll(() => machine.registryText(opened)).toBe("https://example.com/help");
    const path = await page.host.invoke("get_data_root", {});
    await page.host.invoke("plugin:opener|open_path", { path });
    await expect.poll(() => machine.registryText(opened)).toBe(folders.dataRoot);
  });

  test("asks the page's questions in message boxes, and goes on working meanwhile", async () => {
    await page.order("dialog", { kind: 1, message: "Delete zoë?" });
    await page.order("dialog", { kind: 1, message: "Really?" });
    await machine.waitFor({ className: "#32770", visible: true });
    expect(await page.host.invoke("get_app_version", {})).toBe(app.version);

    expect(await machine.answerDialog("Orlint Launcher", "OK")).toContain("Delete zoë?");
    expect(await machine.answerDialog("Orlint Launcher", "Cancel")).toContain("Really?");
    await expect.poll(() => page.calls("Complete")).toEqual([true, false]);
  });

  test("lets the user pick a file, which the page may then read", async () => {
    const path = machine.put("C:\\My builds\\tool.exe", "build");
    const filters = [{ name: "Programs", extensions: ["msi", "exe"] }];
    const pick = () =>
      page.host.invoke("plugin:dialog|open", {
        options: { title: "Pick a build", defaultPath: "C:/My builds", filters },
      });
    const read = () => page.host.invoke("plugin:fs|read_file", { path });

    const cancelled = pick();
    await machine.answerDialog("Pick a build", "Cancel");
    expect(await cancelled).toBeNull();
    await expect(read()).rejects.toBe(`forbidden path: ${path}`);

    const picked = pick();
    const { children } = await machine.waitFor({ text: "Pick a build", visible: true });
    for (const field of children.filter(({ className }) => className === "Edit")) {
      await machine.fill(field, "tool.exe");
    }
    await machine.answerDialog("Pick a build", "Open");
    expect(await picked).toBe(path);
    expect(Buffer.from((await read()) as ArrayBuffer).toString()).toBe("build");
  });

  test("switches start at login on and off, minding the switch that Windows has", async () => {
    const autostart = (verb: string) => page.host.invoke(`plugin:autostart|${verb}`, {});
    const entry = () => machine.registryText(`${windowsKey}\\Run`, "Orlint Launcher");
    expect(await autostart("is_enabled")).toBe(false);
    await autostart("enable");
    expect(await entry()).toBe(`"${program}"`);

    const approvals = `${windowsKey}\\Explorer\\StartupApproved\\Run`;
    await machine.reg("add", approvals, "/v", "Orlint Launcher", "/t", "REG_BINARY", "/d", "03");
    expect(await autostart("is_enabled")).toBe(false);
    await autostart("enable");
    expect(await autostart("is_enabled")).toBe(true);

    await autostart("disable");
    await autostart("disable");
    expect(await entry()).toBeUndefined();
    expect(await autostart("is_enabled")).toBe(false);
  });

  test("answers on the bridge", async () => {
    const status = async () => (await fetch("http://127.0.0.1:17480/roamnest/session")).status;
    await expect.poll(status).toBe(401);
  });
});

test("of copies started at once, one runs on", async () => {
  const exitCodes: number[] = [];
  for (const copy of [launch(), launch(), launch()]) {
    copy.exitCode.then((code) => exitCodes.push(code));
  }
  const page = await (await runtime.nextPage()).load();
  await expect.poll(() => exitCodes).toEqual([0, 0]);
  expect(await page.host.invoke("get_app_version", {})).toBe(app.version);
});

test("a web view that is ready late, after failures, finds the window as it is by then", async () => {
  launch();
  const page = await runtime.nextPage();
  await closeWindow();
  await page.failCreation(2);
  await page.load();
  expect(page.calls("IsVisible")).toEqual([false]);
  expect(page.calls("fault")).toEqual([]);
});

describe("without a page, the launcher says what to do and stops", () => {
  async function expectStop(launcher: ReturnType<typeof launch>, advice: string): Promise<void> {
    expect((await machine.answerDialog("Orlint Launcher", "OK")).join()).toContain(advice);
    expect(await launcher.exitCode).toBe(101);
    await expect.poll(() => launcher.output.errors).toContain("WebView2: ");
  }

  test("when the loader is missing", () => {
    const alone = machine.put("C:\\Alone\\orlint-launcher.exe", readFileSync(built.launcher));
    return expectStop(machine.start([alone], { WINEPATH: folder }), "WebView2Loader.dll");
  });

  test("when the runtime is missing", () =>
    expectStop(machine.start([program]), "Install the Microsoft Edge WebView2 Runtime"));

  test("when the runtime keeps failing", async () => {
    const launcher = launch();
    await (await runtime.nextPage()).failCreation(3);
    await expectStop(launcher, "repair the runtime");
  });
});
