/** The real launcher for Linux, started on a `Screen` by a user with a home folder of their own. */
import { type ChildProcess, spawn } from "node:child_process";
import { once } from "node:events";
import { mkdtempSync, readdirSync, readlinkSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import app from "../../config/app.json" with { type: "json" };
import { endProcess, type Screen, until } from "./screen.ts";
import { type DrivenPage, drivePage, freePort } from "./webDriver.ts";

/** ORLINT_BUILD names another build folder, such as the one with sanitizers. */
export const buildFolder = resolve(
  import.meta.dirname,
  "../..",
  process.env.ORLINT_BUILD ?? "build/linux",
);

/** One start of the program. */
export class Launcher {
  readonly pid: number;
  /** Its exit code, once it has ended. */
  readonly exited: Promise<number | null>;
  /** What it has written to standard error. */
  log = "";
  readonly #child: ChildProcess;
  readonly #screen: Screen;

  constructor(screen: Screen, program: string, args: string[], env: NodeJS.ProcessEnv) {
    this.#screen = screen;
    this.#child = spawn(resolve(buildFolder, "bin", program), args, {
      env,
      detached: true,
      stdio: ["ignore", "ignore", "pipe"],
    });
    this.#child.stderr?.on("data", (text) => {
      this.log += text;
    });
    this.pid = this.#child.pid as number;
    this.exited = once(this.#child, "exit").then(([code]) => code);
  }

  get running(): boolean {
    return this.#child.exitCode === null && this.#child.signalCode === null;
  }

  /** Waits until the main window, or one of another type, shows. */
  window(type = "NORMAL"): Promise<string> {
    return until(async () => (await this.#screen.windows(this.pid, type))[0]);
  }

  async closeWindow(): Promise<void> {
    const window = await this.window();
    await this.#screen.press(window, "alt+F4");
    await until(async () => !(await this.#screen.shows(window)));
  }

  async chooseFromTray(item: "Open Orlint" | "Quit"): Promise<void> {
    await this.#screen.pointAtTray();
    await this.#screen.xdotool("click", 3);
    await this.window("POPUP_MENU");
    await this.#screen.xdotool("key", item === "Quit" ? "End" : "Home", "Return");
  }

  /** Answers the native dialog that is open or about to open, and waits until it has gone. */
  async answerDialog(answer: "OK" | "Cancel" | { file: string }): Promise<void> {
    const dialog = await this.window("DIALOG");
    if (typeof answer === "object") {
      await this.#screen.press(dialog, "ctrl+l");
      await this.#screen.xdotool("type", answer.file);
    }
    // The file dialog ignores Return until it has looked at what was typed.
    await until(async () => {
      if (await this.#screen.hasFocus(dialog)) {
        await this.#screen.xdotool("key", answer === "Cancel" ? "Escape" : "Return");
      }
      return !(await this.#screen.shows(dialog));
    });
  }

  /** Ends the launcher alone, as a crash would. */
  crash(): Promise<void> {
    return endProcess(this.#child, "SIGKILL");
  }

  /** Ends the launcher and WebKit's processes, which would linger for a moment. */
  async stop(): Promise<void> {
    try {
      process.kill(-this.pid, "SIGKILL");
    } catch {
      // None of them is left.
    }
    await this.exited;
  }
}

/** Empty for a process that has ended, or is another user's. */
function programOf(pid: number): string {
  try {
    return readlinkSync(`/proc/${pid}/exe`);
  } catch {
    return "";
  }
}

export class DesktopUser {
  readonly home = mkdtempSync(join(tmpdir(), "orlint home "));
  readonly dataHome = join(this.home, "data");
  readonly configHome = join(this.home, "config");
  readonly dataRoot = join(this.dataHome, app.identifier);
  readonly #screen: Screen;
  readonly #cleanUps: (() => Promise<void>)[] = [];

  constructor(screen: Screen) {
    this.#screen = screen;
  }

  /** Starts the program that users get, unless another is named. */
  start(args: string[] = [], env: NodeJS.ProcessEnv = {}, program = "orlint-launcher"): Launcher {
    const launcher = new Launcher(this.#screen, program, args, {
      ...this.#screen.env,
      HOME: this.home,
      XDG_DATA_HOME: this.dataHome,
      XDG_CONFIG_HOME: this.configHome,
      XDG_CACHE_HOME: join(this.home, "cache"),
      XDG_STATE_HOME: join(this.home, "state"),
      ...env,
    });
    this.#cleanUps.push(() => launcher.stop());
    return launcher;
  }

  /** Starts the automated launcher on the page in an asset table, and takes control of the page. */
  async startDriven(
    assetTable: string,
    env: NodeJS.ProcessEnv = {},
  ): Promise<{ launcher: Launcher; page: DrivenPage }> {
    const port = await freePort();
    const driven = { ORLINT_ASSET_TABLE: assetTable, WEBKIT_INSPECTOR_SERVER: `127.0.0.1:${port}` };
    const launcher = this.start([], { ...driven, ...env }, "orlint-launcher-automated");
    await launcher.window();
    const page = await drivePage(port);
    this.#cleanUps.push(page.stop);
    await until(() => page.evaluate(() => "orlintHost" in window));
    return { launcher, page };
  }

  /** The processes whose program is in the home folder. They outlive the launcher. */
  runningTools(): { pid: number; program: string }[] {
    const pids = readdirSync("/proc").map(Number).filter(Number.isInteger);
    const processes = pids.map((pid) => ({ pid, program: programOf(pid) }));
    return processes.filter(({ program }) => program.startsWith(`${this.home}/`));
  }

  /** Ends all that this user started, and removes the home folder. */
  async remove(): Promise<void> {
    await Promise.all(this.#cleanUps.map((cleanUp) => cleanUp()));
    for (const { pid } of this.runningTools()) process.kill(pid, "SIGKILL");
    rmSync(this.home, { recursive: true, force: true, maxRetries: 5 });
  }
}
