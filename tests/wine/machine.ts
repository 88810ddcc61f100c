/** A Windows PC of a test's own: a new Wine prefix on a private screen. */
import { execFileSync, spawn } from "node:child_process";
import { once } from "node:events";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir, userInfo } from "node:os";
import { dirname, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { expect } from "vitest";
import app from "../../config/app.json" with { type: "json" };
import { Screen, until } from "../support/screen.ts";

export const repository = join(import.meta.dirname, "../..");

/** ORLINT_WINDOWS_BUILD names another build folder. */
const build = resolve(repository, process.env.ORLINT_WINDOWS_BUILD ?? "build/windows");
export const built = {
  launcher: join(build, "bin/orlint-launcher.exe"),
  sampleTool: join(build, "bin/orlint-sample-tool.exe"),
  standInLoader: join(build, "wine-tools/stand-in-loader.dll"),
  windowProbe: join(build, "wine-tools/window-probe.exe"),
};

const home = `C:\\users\\${userInfo().username}`;
export const folders = {
  roaming: `${home}\\AppData\\Roaming`,
  local: `${home}\\AppData\\Local`,
  dataRoot: `${home}\\AppData\\Roaming\\${app.identifier}`,
};

export const windowsKey = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion";

/** A window, with the place and size of its client area. */
export interface Window {
  id: number;
  className: string;
  text: string;
  visible: boolean;
  minimized: boolean;
  foreground: boolean;
  /** The colour at the middle of its client area, as [R, G, B]; null where it cannot be read. */
  middle: number[] | null;
  x: number;
  y: number;
  width: number;
  height: number;
  children: Window[];
}

export const messages = { close: 0x10, endSession: 0x16, click: 0xf5, systemCommand: 0x112 };

export type Machine = Awaited<ReturnType<typeof startMachine>>;

/** Makes the prefix the way the scripts do, and gives the environment that uses it. */
function makePrefix(prefix: string, env: NodeJS.ProcessEnv): NodeJS.ProcessEnv {
  const script = `source "$0" && use_wine "$1" && node -p "JSON.stringify(process.env)"`;
  const common = join(repository, "scripts/lib/common.sh");
  return JSON.parse(execFileSync("bash", ["-c", script, common, prefix], { env }).toString());
}

export async function startMachine() {
  // Wine then shows a tray of its own, in a small window.
  const screen = await Screen.start({ tray: false });
  const prefix = mkdtempSync(join(tmpdir(), "orlint-wine-"));
  const env = makePrefix(prefix, screen.env);

  // Running throughout, the probe also keeps Wine's desktop from closing between two programs.
  const probe = spawn("wine", [built.windowProbe], { env, stdio: ["pipe", "pipe", "ignore"] });
  const answers = createInterface(probe.stdout)[Symbol.asyncIterator]();
  async function askProbe(...order: (string | number)[]): Promise<Window[]> {
    probe.stdin.write(`${order.join(" ")}\n`);
    return JSON.parse((await answers.next()).value);
  }
  await askProbe();

  /**
   * Starts a program, for which the disk counts as full once a file has `roomKiB`. Its output may
   * stay open in the programs that it starts.
   */
  function start(command: string[], extraEnv: NodeJS.ProcessEnv = {}, roomKiB?: number) {
    const limit = roomKiB ? `trap "" XFSZ; ulimit -f ${roomKiB};` : "";
    const child = spawn("bash", ["-c", `${limit} exec wine "$@"`, "wine", ...command], {
      env: { ...env, ...extraEnv },
    });
    const output = { out: "", errors: "" };
    child.stdout.on("data", (text) => (output.out += text));
    child.stderr.on("data", (text) => (output.errors += text));
    return { child, output, exitCode: once(child, "exit").then(([code]) => code as number) };
  }

  async function reg(...args: string[]): Promise<string> {
    const { child, output } = start(["reg", ...args]);
    await once(child, "close");
    return output.out;
  }

  async function find(wanted: Partial<Window>): Promise<Window | undefined> {
    const matcher = expect.objectContaining(wanted);
    return (await askProbe()).find((window) => matcher.asymmetricMatch(window));
  }

  /** Where a path on drive C: is for this process. */
  const hostPath = (path: string) => join(prefix, "drive_c", ...path.split("\\").slice(1));

  const waitFor = (wanted: Partial<Window>) =>
    until(
      async () => (await find(wanted)) ?? expect.fail(`No window is ${JSON.stringify(wanted)}`),
    );

  return {
    screen,
    start,
    reg,
    find,
    waitFor,
    post: (window: Window, message: number, wparam = 0) =>
      askProbe("post", window.id, message, wparam),
    restartTaskbar: (iconOwner: Window) => askProbe("restart-taskbar", iconOwner.id),
    fill: (field: Window, word: string) => askProbe("fill", field.id, word),
    resize: (window: Window, width: number, height: number) =>
      askProbe("resize", window.id, width, height),

    hostPath,

    /** Writes a file on drive C:, and gives its path back. */
    put(path: string, content: string | Buffer): string {
      mkdirSync(dirname(hostPath(path)), { recursive: true });
      writeFileSync(hostPath(path), content);
      return path;
    },

    /** Tells a running launcher that the user signs out, and waits until it has ended. */
    async endSession(): Promise<void> {
      const eventLoop = { className: `${app.identifier}.events` };
      const window = await find(eventLoop);
      if (window) await askProbe("post", window.id, messages.endSession, 1);
      await until(async () => !(await find(eventLoop)));
    },

    /** A text value of the registry, by default the key's own. */
    async registryText(key: string, name?: string): Promise<string | undefined> {
      const listing = await reg("query", key, ...(name ? ["/v", name] : ["/ve"]));
      return /REG_SZ {4}(.*)/.exec(listing)?.[1];
    },

    /** Waits for a dialog, presses one of its buttons, and gives the texts that it showed. */
    async answerDialog(title: string, button: string): Promise<string[]> {
      const dialog = await waitFor({ className: "#32770", text: title, visible: true });
      const pressed = dialog.children.find(({ text }) => text.replace("&", "") === button);
      if (!pressed) throw new Error(`The dialog has no button "${button}"`);
      await askProbe("post", pressed.id, messages.click, 0);
      await expect.poll(() => find({ id: dialog.id })).toBeUndefined();
      return dialog.children.map(({ text }) => text);
    },

    /** Ends every program of this prefix. */
    async stop(): Promise<void> {
      await once(spawn("wineserver", ["--kill"], { env }), "exit");
      await once(spawn("wineserver", ["--wait"], { env }), "exit");
      await screen.stop();
      rmSync(prefix, { recursive: true, force: true });
    },
  };
}
