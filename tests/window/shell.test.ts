import { copyFileSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { expect } from "vitest";
import { inkCanvas } from "../support/canvas.ts";
import { buildFolder, type DesktopUser } from "../support/launcher.ts";
import { screenSize, until } from "../support/screen.ts";
import { put, serve, test } from "./fixtures.ts";

const bridge = "http://127.0.0.1:17480";

const bridgeToken = (user: DesktopUser) =>
  readFileSync(join(user.dataRoot, "bridge.token"), "utf8").trim();

const bridgeStatus = async (path: string, token: string) =>
  (await fetch(bridge + path, { headers: { "X-Orlint-Bridge-Token": token } })).status;

test("the window opens centred at its size, and keeps its least size", async ({ screen, user }) => {
  const window = await user.start().window();
  await until(() => screen.hasFocus(window));
  expect(await screen.xdotool("getwindowname", window)).toBe("Orlint Launcher");
  await expect.poll(() => screen.property(window, "_NET_WM_ICON")).toContain("Icon (");

  const { x, y, width, height } = await screen.bounds(window);
  expect([width, height]).toEqual([1360, 860]);
  // The frame and the tray shift it a little.
  expect(Math.abs(x + width / 2 - screenSize.width / 2)).toBeLessThan(50);
  expect(Math.abs(y + height / 2 - screenSize.height / 2)).toBeLessThan(50);

  await screen.xdotool("windowsize", window, 300, 200);
  await expect.poll(() => screen.bounds(window)).toMatchObject({ width: 960, height: 640 });
});

test("the page view is dark wherever its page has not painted", async ({ screen, driven }) => {
  // The probe page has no stylesheet, so what shows is the view's own background, which every
  // page shows until its stylesheet paints.
  const window = await driven.launcher.window();
  await expect.poll(() => screen.middleColour(window), { timeout: 10_000 }).toEqual(inkCanvas);
});

test("closing hides, the tray brings the window back, and Quit ends", async ({ screen, user }) => {
  const launcher = user.start();
  const window = await launcher.window();
  await until(() => screen.hasFocus(window));
  await screen.xdotool("windowmove", "--sync", window, 200, 100);
  const place = await screen.bounds(window);

  await launcher.closeWindow();
  await screen.pointAtTray();
  await screen.xdotool("click", 1);
  await until(() => screen.hasFocus(window));
  expect(await screen.bounds(window)).toEqual(place);
  expect(await screen.windows(launcher.pid, "POPUP_MENU")).toEqual([]);

  // Once the menu shows, the launcher has also seen the clicks before it.
  await launcher.closeWindow();
  await screen.xdotool("click", 2, "click", 3);
  await launcher.window("POPUP_MENU");
  expect(await screen.shows(window)).toBe(false);
  await screen.xdotool("key", "Home", "Return");
  await until(() => screen.hasFocus(window));

  await screen.xdotool("windowminimize", "--sync", window);
  await launcher.chooseFromTray("Open Orlint");
  await until(() => screen.hasFocus(window));

  await launcher.chooseFromTray("Quit");
  expect(await launcher.exited).toBe(0);
});

test("a second launch brings the window back, and only a deep link raises the event", async ({
  screen,
  user,
  driven: { launcher, page },
}) => {
  const visibility = () => page.evaluate(() => document.visibilityState);
  const window = await launcher.window();
  await page.invoke("plugin:event|listen", { event: "deep-link://new-url" });

  const launches = [[], ["https://example.com"], ["orlint://a", "two"], ["no url"], ["orlint://b"]];
  for (const args of launches) {
    await launcher.closeWindow();
    await expect.poll(visibility).toBe("hidden");
    expect(await user.start(args).exited).toBe(0);
    await until(() => screen.hasFocus(window));
    await expect.poll(visibility).toBe("visible");
  }

  expect(await page.invoke("plugin:deep-link|get_current")).toEqual(["orlint://b"]);
  expect(await page.evaluate(() => self.heard)).toEqual([
    { event: "deep-link://new-url", payload: ["orlint://b"] },
  ]);
});

test("of copies started at once one remains, and its crash blocks no start", async ({ user }) => {
  const copies = [user.start(), user.start(), user.start(), user.start()];
  await expect.poll(() => copies.filter((copy) => copy.running).length).toBe(1);
  for (const copy of copies) {
    if (copy.running) await copy.window();
    else expect(await copy.exited).toBe(0);
  }
  await Promise.all(copies.map((copy) => copy.crash()));

  const next = user.start();
  await next.window();
  await expect.poll(() => next.log).toContain(`[orlint-bridge] listening on ${bridge}\n`);
});

test("the bridge answers while the window is hidden, and logs no token", async ({ user }) => {
  const launcher = user.start();
  await launcher.closeWindow();
  await until(() => launcher.log.includes("listening"));
  const token = bridgeToken(user);

  expect(await bridgeStatus("/other", `${token}x`)).toBe(401);
  expect(await bridgeStatus("/other", token)).toBe(404);
  await expect(fetch("http://127.0.0.2:17480")).rejects.toThrow();
  expect(launcher.log).not.toContain(token);
});

test("a friends request copies the settings that lie beside the program", async ({ user }) => {
  const folder = join(user.home, "program");
  put(join(folder, "roamnest.env"), "KEY=value");
  const program = join(folder, "orlint-launcher");
  copyFileSync(join(buildFolder, "bin/orlint-launcher"), program);
  const launcher = user.start([], {}, program);
  await until(() => launcher.log.includes("listening"));

  expect(await bridgeStatus("/roamnest/friends", bridgeToken(user))).toBe(401);
  expect(readFileSync(join(user.dataRoot, "roamnest.env"), "utf8")).toBe("KEY=value");
});

test("a bridge port in use costs one log line", async ({ user, probe }) => {
  await serve(() => {}, 17480);
  const { launcher, page } = await user.startDriven(probe);
  await expect
    .poll(() => launcher.log.match(/^\[orlint-bridge\].*/gm))
    .toEqual(["[orlint-bridge] cannot serve on 127.0.0.1:17480: Address already in use"]);
  expect(await page.invoke("get_current_user")).toBeNull();
});

test("a start that cannot succeed is a fatal stop", async ({ user }) => {
  const launcher = user.start([], { DISPLAY: "" });
  expect(await launcher.exited).toBe(101);
  await expect.poll(() => launcher.log).toContain("error while running Orlint Launcher: ");
});

test("the built front end starts in the window", async ({ user }) => {
  put(join(user.dataRoot, "prefs.json"), '{"shellTheme":"quartz"}');
  const { page } = await user.startDriven(join(buildFolder, "ui.assets"));
  await page.waitFor("//html[@data-shell='quartz']//*[contains(@class, 'login-card')]");
  const fonts = await page.evaluate(async () => {
    const loaded = await document.fonts.load("16px Figtree");
    return loaded.map((font) => font.status);
  });
  expect(fonts).toEqual(["loaded"]);
});
