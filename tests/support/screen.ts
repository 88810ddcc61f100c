/** A screen of a test's own: an X server with a window manager and a tray, and a user at it. */
import { type ChildProcess, execFile, spawn } from "node:child_process";
import { once } from "node:events";
import { setTimeout as sleep } from "node:timers/promises";
import { promisify } from "node:util";

export const screenSize = { width: 1920, height: 1080 };

/** Retries until `attempt` gives something truthy without throwing. */
export async function until<T>(attempt: () => T | Promise<T>, timeout = 60_000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    try {
      const value = await attempt();
      if (!value) throw new Error(`Still waiting for ${attempt}`);
      return value;
    } catch (error) {
      if (Date.now() > deadline) throw error;
    }
    await sleep(50);
  }
}

/** Ends a child, and waits until it is gone. */
export async function endProcess(child: ChildProcess, signal: NodeJS.Signals = "SIGTERM") {
  if (child.kill(signal)) await once(child, "exit");
}

export class Screen {
  /** The environment of a program that is to show here, apart from the developer's own session. */
  readonly env: NodeJS.ProcessEnv;
  readonly #programs: ChildProcess[];

  private constructor(server: ChildProcess, display: string) {
    this.#programs = [server];
    this.env = {
      ...process.env,
      DISPLAY: display,
      GDK_BACKEND: "x11",
      DBUS_SESSION_BUS_ADDRESS: "disabled:",
      GSETTINGS_BACKEND: "memory",
      NO_AT_BRIDGE: "1",
    };
  }

  static async start({ tray = true } = {}): Promise<Screen> {
    const mode = `${screenSize.width}x${screenSize.height}x24`;
    const server = spawn("Xvfb", ["-displayfd", "1", "-noreset", "-screen", "0", mode], {
      stdio: ["ignore", "pipe", "ignore"],
    });
    const [number] = await once(server.stdout, "data");
    const screen = new Screen(server, `:${String(number).trim()}`);
    screen.#keep("openbox");
    await until(() => screen.xdotool("get_desktop"));
    if (tray) screen.#keep("trayer", "--edge", "top", "--align", "left", "--widthtype", "request");
    return screen;
  }

  async stop(): Promise<void> {
    for (const program of this.#programs.toReversed()) await endProcess(program);
  }

  #keep(program: string, ...args: string[]) {
    this.#programs.push(spawn(program, args, { env: this.env, stdio: "ignore" }));
  }

  async run(program: string, ...args: (string | number)[]): Promise<string> {
    const { stdout } = await promisify(execFile)(program, args.map(String), { env: this.env });
    return stdout.trim();
  }

  xdotool(...args: (string | number)[]): Promise<string> {
    return this.run("xdotool", ...args);
  }

  /** The ids of a process's windows that show, of one type: "NORMAL", "DIALOG" or "POPUP_MENU". */
  async windows(pid: number, type: string): Promise<string[]> {
    const found = await this.xdotool("search", "--onlyvisible", "--pid", pid).catch(() => "");
    const ids = found.split("\n").filter(Boolean);
    const types = await Promise.all(ids.map((id) => this.property(id, "_NET_WM_WINDOW_TYPE")));
    return ids.filter((_, index) => types[index]?.includes(`TYPE_${type}`));
  }

  /** A window's property as `xprop` prints it; empty once the window is gone. */
  property(window: string, name: string): Promise<string> {
    return this.run("xprop", "-id", window, name).catch(() => "");
  }

  /** Where a window's client area is. */
  async bounds(window: string) {
    const info = await this.run("xwininfo", "-id", window);
    const figure = (name: string) => Number(info.match(new RegExp(`${name}: +(-?\\d+)`))?.[1]);
    return {
      x: figure("Absolute upper-left X"),
      y: figure("Absolute upper-left Y"),
      width: figure("Width"),
      height: figure("Height"),
    };
  }

  /** The colour at the middle of a window's client area, as [R, G, B]. */
  async middleColour(window: string): Promise<number[]> {
    const { width, height } = await this.bounds(window);
    const crop = `1x1+${Math.floor(width / 2)}+${Math.floor(height / 2)}`;
    const pixel = await this.run(
      "import",
      "-window",
      window,
      "-crop",
      crop,
      "-depth",
      "8",
      "txt:-",
    );
    return (pixel.match(/\((\d+),(\d+),(\d+)/) ?? []).slice(1, 4).map(Number);
  }

  /** The lightness of the lightest pixel of a window's client area, from 0 (black) to 1 (white). */
  async lightest(window: string): Promise<number> {
    const shown = ["-window", window, "-colorspace", "Gray", "-format", "%[fx:maxima]", "info:-"];
    return Number(await this.run("import", ...shown));
  }

  async shows(window: string): Promise<boolean> {
    return (await this.run("xwininfo", "-id", window).catch(() => "")).includes("IsViewable");
  }

  async hasFocus(window: string): Promise<boolean> {
    return (await this.xdotool("getactivewindow").catch(() => "")) === window;
  }

  /** Presses keys, such as "alt+F4", once the window has the keyboard. */
  async press(window: string, ...keys: string[]): Promise<void> {
    await until(() => this.hasFocus(window));
    await this.xdotool("key", ...keys);
  }

  /** Moves the pointer onto the one icon in the tray. */
  async pointAtTray(): Promise<void> {
    const icon = await until(async () => {
      const tray = await this.xdotool("search", "--onlyvisible", "--class", "trayer");
      const tree = await this.run("xwininfo", "-tree", "-id", tray);
      const id = tree.match(/(0x\w+) "Orlint Launcher"/)?.[1] ?? "";
      const bounds = await this.bounds(id);
      return (await this.shows(id)) && bounds.width >= 16 ? bounds : undefined;
    });
    await this.xdotool("mousemove", icon.x + 8, icon.y + 8);
  }
}
