/** Gives a Chromium page the host that the launcher's window would give it. */
import { readFile } from "node:fs/promises";
import type { Page } from "playwright-core";
import type { HostEvent } from "../../ui/src/native/host.ts";
import type { Headless } from "./headless.ts";

/** As in the launcher, local files come from another origin than the page's. */
const assetOrigin = "http://asset.localhost/";

type Args = Record<string, unknown>;
type Outcome = { ok: unknown } | { err: string };

/** The desktop around the page, as the test plays it. */
export interface Desktop {
  /** Every call that the page has made, oldest first. */
  calls: { command: string; args: Args }[];
  /** The answers for the next file dialogs. A dialog that finds none is cancelled. */
  filePicks: string[];
  /** What the next confirmations are answered with. One that finds no answer gets OK. */
  confirmAnswers: boolean[];
  /** The questions that the page has asked. */
  confirmations: string[];
  openedPaths: string[];
  startsAtLogin: boolean;
}

const readLocalFile = (path: unknown) => readFile(String(path).replaceAll("\\", "/"));

function playPlugins(desktop: Desktop): Record<string, (args: Args) => unknown> {
  const startAtLogin = (on: boolean) => () => {
    desktop.startsAtLogin = on;
  };
  return {
    "plugin:event|listen": () => 1,
    "plugin:event|unlisten": () => null,
    "plugin:dialog|open": () => desktop.filePicks.shift(),
    "plugin:opener|open_path": ({ path }) => void desktop.openedPaths.push(String(path)),
    "plugin:autostart|is_enabled": () => desktop.startsAtLogin,
    "plugin:autostart|enable": startAtLogin(true),
    "plugin:autostart|disable": startAtLogin(false),
    "plugin:fs|read_file": async ({ path }) => (await readLocalFile(path)).toString("base64"),
  };
}

/** Runs in the page, before its own scripts. */
function installHost(assetOrigin: string) {
  const { callTest } = window as unknown as {
    callTest(command: string, json: string): Promise<Outcome>;
  };
  const decode = (base64: string) => Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)).buffer;
  window.orlintHost = {
    assetUrl: (path) => assetOrigin + encodeURIComponent(path),
    async invoke(command, args) {
      const outcome = await callTest(command, JSON.stringify(args));
      if ("err" in outcome) throw outcome.err;
      return command === "plugin:fs|read_file" ? decode(outcome.ok as string) : outcome.ok;
    },
  };
}

/** Commands and events go to and from the real native side; the test plays only the plug-ins. */
export async function hostPage(page: Page, native: Headless): Promise<Desktop> {
  const desktop: Desktop = {
    calls: [],
    filePicks: [],
    confirmAnswers: [],
    confirmations: [],
    openedPaths: [],
    startsAtLogin: false,
  };
  const plugins = playPlugins(desktop);

  let eventsDelivered: Promise<unknown> = Promise.resolve();
  native.onEvent((event) => {
    const raise = (detail: HostEvent) => dispatchEvent(new CustomEvent("orlint:event", { detail }));
    // An event that meets a page which is closing or reloading is lost, as it is in the window.
    eventsDelivered = eventsDelivered.then(() => page.evaluate(raise, event)).catch(() => null);
  });

  async function answer(command: string, args: Args): Promise<Outcome> {
    desktop.calls.push({ command, args });
    const plugin = plugins[command];
    try {
      return { ok: (await (plugin ? plugin(args) : native.call(command, args))) ?? null };
    } catch (failure) {
      return { err: String(failure) };
    } finally {
      // A command's events come before its answer.
      await eventsDelivered;
    }
  }

  await page.exposeFunction("callTest", (command: string, json: string) =>
    answer(command, JSON.parse(json)),
  );
  await page.addInitScript(installHost, assetOrigin);
  // As in the launcher, a query string names no other file.
  await page.route(`${assetOrigin}**`, (route) =>
    readLocalFile(decodeURIComponent(new URL(route.request().url()).pathname.slice(1))).then(
      (body) => route.fulfill({ body }),
      () => route.fulfill({ status: 404 }),
    ),
  );
  page.on("dialog", (dialog) => {
    desktop.confirmations.push(dialog.message());
    return (desktop.confirmAnswers.shift() ?? true) ? dialog.accept() : dialog.dismiss();
  });
  return desktop;
}
