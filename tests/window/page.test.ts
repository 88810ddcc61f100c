import { randomBytes } from "node:crypto";
import { existsSync, readFileSync, symlinkSync } from "node:fs";
import type { ServerResponse } from "node:http";
import { join } from "node:path";
import { expect } from "vitest";
import app from "../../config/app.json" with { type: "json" };
import { sha256 } from "../support/builds.ts";
import { buildFolder, type DesktopUser } from "../support/launcher.ts";
import { until } from "../support/screen.ts";
import type { DrivenPage } from "../support/webDriver.ts";
import { put, serve, test } from "./fixtures.ts";

const icon = readFileSync(join(import.meta.dirname, "../../packaging/icons/32x32.png"));

const heard = (page: DrivenPage) => page.evaluate(() => window.heard);

/** Starts a call without waiting for it. How it ends is added to what the page has heard. */
function begin(page: DrivenPage, command: string, args: object = {}) {
  const inPage = (name: string, given: object) => {
    window.orlintHost.invoke(name, given).then(
      (ok) => window.heard.push({ name, ok }),
      (err) => window.heard.push({ name, err }),
    );
  };
  return page.evaluate(inPage, command, args);
}

function digestOfFile(page: DrivenPage, path: string) {
  return page.evaluate(async (path) => {
    const bytes = (await window.orlintHost.invoke("plugin:fs|read_file", { path })) as ArrayBuffer;
    const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
    return Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join("");
  }, path);
}

/** Whether the page can show a local image and read its pixels. */
function canShow(page: DrivenPage, path: string) {
  return page.evaluate(async (path) => {
    const image = Object.assign(new Image(), { crossOrigin: "anonymous" });
    image.src = window.orlintHost.assetUrl(path);
    return image.decode().then(
      () => true,
      () => false,
    );
  }, path);
}

/** Makes the user's browser and file manager a program that notes what it is asked to open. */
function noteOpenings(user: DesktopUser): () => string[] {
  const notes = put(join(user.home, "opened"), "");
  const program = put(join(user.home, "note"), `#!/bin/sh\necho "$1" >>"${notes}"\n`, 0o755);
  const kinds = ["x-scheme-handler/https", "x-scheme-handler/mailto", "inode/directory"];
  put(
    join(user.dataHome, "applications/note.desktop"),
    `[Desktop Entry]\nType=Application\nName=Note\nExec="${program}" %u\n`,
  );
  put(
    join(user.configHome, "mimeapps.list"),
    `[Default Applications]\n${kinds.map((kind) => `${kind}=note.desktop\n`).join("")}`,
  );
  return () => readFileSync(notes, "utf8").split("\n").filter(Boolean);
}

const signIn = (page: DrivenPage) =>
  page.invoke("sync_cloud_session", { email: "ada@example.com", isAdmin: true });

test("calls are answered, rejected or refused", async ({ driven: { page } }) => {
  expect(await page.invoke("get_app_version")).toBe(app.version);
  expect(await page.invoke("plugin:app|version")).toBe(app.version);

  const awkward = "\"'\\ </script> \u2028 é 😀";
  const rejections: [string, string | RegExp][] = [
    [awkward, `Command ${awkward} not found`],
    ["install_product", /^invalid args `productId`/],
    ["plugin:event|listen", /^invalid args `event`/],
    ["plugin:window|title", "Command plugin:window|title not found"],
    ["plugin:window|set_position", /not allowed/],
    ["plugin:fs|write_file", /not allowed/],
    ["plugin:shell|execute", /not allowed/],
  ];
  for (const [command, message] of rejections) {
    await expect(page.invoke(command)).rejects.toMatch(message);
  }
  await expect(
    page.evaluate(() => window.orlintHost.invoke("login", { email: "\ud800" })),
  ).rejects.toMatch(/^invalid call/);
});

test("events come before the answer, and only while the page listens", async ({
  user,
  driven: { page },
}) => {
  const productId = "ferrymoth";
  await signIn(page);
  await page.invoke("upload_release", {
    productId,
    version: "9.0",
    sourcePath: put(join(user.home, "ferrymoth.exe"), randomBytes(300_000)),
    changelogNotes: [],
    setLatest: true,
  });
  const event = "install-progress";
  const eventId = await page.invoke("plugin:event|listen", { event });
  await begin(page, "install_product", { productId });
  await expect
    .poll(async () => (await heard(page)).slice(-2))
    .toMatchObject([
      { event, payload: { productId, percent: 100, stage: "done" } },
      { ok: { version: "9.0" } },
    ]);

  const before = await heard(page);
  await page.invoke("plugin:event|unlisten", { event, eventId });
  await page.invoke("install_product", { productId });
  expect(await heard(page)).toEqual(before);
});

test("a command that blocks holds up later commands, but not the window or Quit", async ({
  screen,
  driven: { launcher, page },
}) => {
  const stalled: ServerResponse[] = [];
  const origin = await serve((_, response) => stalled.push(response));
  const download = () =>
    begin(page, "cache_release_from_url", {
      productId: "ferrymoth",
      version: "9.0",
      filename: "ferrymoth.exe",
      downloadUrl: origin,
      sha256: sha256(icon),
      changelogNotes: [],
      setLatest: false,
    });
  await signIn(page);
  await download();
  await begin(page, "get_app_version");
  const response = await until(() => stalled.pop());

  await launcher.closeWindow();
  await launcher.chooseFromTray("Open Orlint");
  await until(async () => screen.hasFocus(await launcher.window()));
  expect(await page.invoke("plugin:autostart|is_enabled")).toBe(false);
  expect(await heard(page)).toEqual([]);

  response.writeHead(404).end();
  await expect
    .poll(() => heard(page))
    .toMatchObject([{ name: "cache_release_from_url" }, { name: "get_app_version" }]);

  await download();
  await until(() => stalled.pop());
  await launcher.chooseFromTray("Quit");
  expect(await launcher.exited).toBe(0);
});

test("local storage outlasts a restart and a reset of the data root", async ({ user, probe }) => {
  const first = await user.startDriven(probe);
  await first.page.evaluate(() => localStorage.setItem("orlint.kept", "yes"));
  await signIn(first.page);
  await first.page.invoke("reset_local_data");
  await first.launcher.chooseFromTray("Quit");
  await first.launcher.exited;

  const { page } = await user.startDriven(probe);
  expect(await page.evaluate(() => localStorage.getItem("orlint.kept"))).toBe("yes");
});

test("the page reads the data root's files, and others once they are picked", async ({
  user,
  driven: { launcher, page },
}) => {
  const own = put(join(user.dataRoot, "product-icons/é #1?%20.png"), icon);
  expect(await canShow(page, own)).toBe(true);
  expect(await digestOfFile(page, own.replaceAll("/", "\\"))).toBe(sha256(icon));

  const bytes = Buffer.concat([icon, randomBytes(5_000_000)]);
  const other = put(join(user.home, "pictures/other.PNG"), bytes);
  const pick = { options: { filters: [{ name: "Images", extensions: ["png"] }] } };
  await begin(page, "plugin:dialog|open", pick);
  await launcher.answerDialog("Cancel");
  await expect.poll(() => heard(page)).toMatchObject([{ ok: null }]);
  symlinkSync(join(user.home, "pictures"), join(user.dataRoot, "link"));
  for (const path of [other, join(user.dataRoot, "link/other.PNG")]) {
    await expect(digestOfFile(page, path)).rejects.toBe(`forbidden path: ${path}`);
    expect(await canShow(page, path)).toBe(false);
  }

  await begin(page, "plugin:dialog|open", pick);
  await launcher.answerDialog({ file: other });
  await expect.poll(() => heard(page)).toMatchObject([{}, { ok: other }]);
  expect(await digestOfFile(page, other)).toBe(sha256(bytes));
  expect(await canShow(page, other)).toBe(true);
});

test("an asset address with a query string loads the file under it as it is now", async ({
  user,
  driven: { page },
}) => {
  const icons = join(import.meta.dirname, "../../packaging/icons");
  const path = put(join(user.dataRoot, "product-icons/x.png"), icon);
  const widthShown = (revision: number) =>
    page.evaluate(
      async (path, revision) => {
        const image = new Image();
        image.src = `${window.orlintHost.assetUrl(path)}?revision=${revision}`;
        await image.decode();
        return image.naturalWidth;
      },
      path,
      revision,
    );
  expect(await widthShown(1)).toBe(32);
  put(path, readFileSync(join(icons, "128x128.png")));
  expect(await widthShown(2)).toBe(128);
});

test("alert and confirm are native dialogs that hold the page, but not the tray", async ({
  screen,
  driven: { launcher, page },
}) => {
  await page.evaluate(() => {
    window.onkeyup = ({ key }) => {
      if (key !== "a") return;
      alert("100%s");
      window.heard.push(confirm("First?"), confirm("Second?"));
    };
  });
  await screen.press(await launcher.window(), "a");
  for (const answer of ["OK", "Cancel", "OK"] as const) await launcher.answerDialog(answer);
  await expect.poll(() => heard(page)).toEqual([false, true]);

  await screen.press(await launcher.window(), "a");
  await launcher.window("DIALOG");
  await launcher.chooseFromTray("Quit");
  expect(await launcher.exited).toBe(0);
});

test("outside addresses open in the system's handler, never in the window", async ({
  screen,
  user,
  probe,
}) => {
  const opened = noteOpenings(user);
  const { launcher, page } = await user.startDriven(probe);
  const visits: unknown[] = [];
  const origin = await serve((request, response) => response.end(`${visits.push(request.url)}`));
  const local = put(join(user.dataRoot, "page.html"), "<script>top.heard.push('ran')</script>");
  const asset = await page.evaluate((path) => window.orlintHost.assetUrl(path), local);

  const refused = [origin, asset, `file://${local}`, "data:text/html,hello"];
  for (const url of refused) {
    await page.evaluate((url) => {
      window.heard.push("stayed");
      document.body.append(Object.assign(document.createElement("iframe"), { src: url }));
      location.href = url;
    }, url);
    await page.invoke("get_app_version");
  }

  await page.evaluate((asset) => {
    document.body.innerHTML = `<a href="${asset}" target="_blank">local</a>
      <a href="https://example.com/a" target="_blank">web</a>
      <a href="mailto:a@b.c" style="display: block; height: 500px">mail</a>`;
  }, asset);
  await page.click("//a[.='local']");
  await page.click("//a[.='web']");
  await expect.poll(opened).toEqual(["https://example.com/a"]);
  await screen.xdotool("mousemove", "--window", await launcher.window(), 100, 200);
  await screen.xdotool("keydown", "ctrl", "click", 1, "keyup", "ctrl");
  await expect.poll(opened).toEqual(["https://example.com/a", "mailto:a@b.c"]);

  expect(await heard(page)).toEqual(refused.map(() => "stayed"));
  expect(visits).toEqual([]);
});

test("the opener keeps to its scopes", async ({ user, probe }) => {
  const opened = noteOpenings(user);
  const { page } = await user.startDriven(probe);
  const root = await page.invoke<string>("get_data_root");

  for (const args of [
    { path: `${root}/..` },
    { path: `${root}/installs` },
    { path: root, with: "sh" },
  ]) {
    await expect(page.invoke("plugin:opener|open_path", args)).rejects.toMatch(
      `Not allowed to open path ${args.path}`,
    );
  }
  await expect(page.invoke("plugin:opener|open_url", { url: "file:///" })).rejects.toBe(
    "Not allowed to open url file:///",
  );
  await page.invoke("plugin:opener|open_path", { path: root });
  await expect.poll(opened).toEqual([root]);
});

test("start at login goes on and off", async ({ user, driven: { page } }) => {
  const entry = join(user.configHome, "autostart/Orlint Launcher.desktop");
  await page.invoke("plugin:autostart|enable");
  expect(await page.invoke("plugin:autostart|is_enabled")).toBe(true);
  expect(readFileSync(entry, "utf8")).toContain(
    `Exec="${buildFolder}/bin/orlint-launcher-automated"\n`,
  );
  await page.invoke("plugin:autostart|disable");
  expect(await page.invoke("plugin:autostart|is_enabled")).toBe(false);
  expect(existsSync(entry)).toBe(false);
});
