/** One user's PC: the page in a browser profile of its own, over a native side of its own. */
import { accessSync, constants, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, dirname, join } from "node:path";
import { type Browser, chromium, type Page } from "playwright-core";
import { expect } from "vitest";
import type { ProductStatus } from "../../ui/src/native/types.ts";
import type { Account } from "./cloud.ts";
import { type Headless, startHeadless } from "./headless.ts";
import { type Desktop, hostPage } from "./pageHost.ts";
import type { Site } from "./site.ts";

function findOnPath(program: string): string {
  for (const folder of process.env.PATH?.split(delimiter) ?? []) {
    try {
      accessSync(join(folder, program), constants.X_OK);
      return join(folder, program);
    } catch {}
  }
  throw new Error(`${program} is not on PATH`);
}

export function launchChromium(): Promise<Browser> {
  return chromium.launch({
    executablePath: findOnPath("chromium"),
    // Scroll bars are part of the design.
    ignoreDefaultArgs: ["--hide-scrollbars"],
  });
}

export class Pc {
  readonly page: Page;
  readonly native: Headless;
  readonly desktop: Desktop;
  /** What the page's scripts threw and did not catch. */
  readonly pageErrors: Error[] = [];
  readonly #site: Site;
  /** The toasts that have shown since the last one that was expected. */
  #toasts: string[] = [];

  private constructor(page: Page, native: Headless, desktop: Desktop, site: Site) {
    this.page = page;
    this.native = native;
    this.desktop = desktop;
    this.#site = site;
    page.on("pageerror", (error) => this.pageErrors.push(error));
  }

  /** A PC with an empty data root, on which the launcher has not been started yet. */
  static async create(browser: Browser, site: Site): Promise<Pc> {
    const page = await browser.newPage({ viewport: { width: 1360, height: 860 } });
    const home = mkdtempSync(join(tmpdir(), "orlint pc "));
    const native = startHeadless({ dataHome: home, env: { TMPDIR: home } });
    const pc = new Pc(page, native, await hostPage(page, native), site);
    await page.exposeFunction("reportToast", (text: string) => pc.#toasts.push(text));
    await page.addInitScript(watchToasts);
    return pc;
  }

  /** Starts the launcher's page, or starts it anew, and waits until it has loaded. */
  async start(): Promise<void> {
    await this.page.goto(this.#site.url);
    await this.page.locator(".app-shell, .login-card, .login-screen > .error-text").waitFor();
  }

  async submitSignIn({ email, password }: Account): Promise<void> {
    await this.page.getByLabel("Email").fill(email);
    await this.page.getByLabel("Password").fill(password);
    await this.page.locator("button[type=submit]").click();
  }

  /** Signs in, and waits for the sync that follows. */
  async signIn(account: Account): Promise<void> {
    await this.submitSignIn(account);
    await this.expectToast(/^Signed in/);
  }

  button(name: string) {
    return this.page.getByRole("button", { name, exact: true });
  }

  /** Presses a button of the rail ("Home", "Settings" or a product's name) and awaits its view. */
  async go(name: string): Promise<void> {
    const titles: Record<string, string> = {
      Home: "Your tools, one rail",
      Settings: "Preferences & studio",
    };
    await this.page.locator(".rail").getByRole("button", { name, exact: true }).click();
    await this.page
      .getByRole("heading", { level: 1, name: titles[name] ?? name, exact: true })
      .waitFor();
  }

  /**
   * Waits for a toast. Toasts are recorded as they show, so a short-lived one is never missed; one
   * that repeats the text still on show changes nothing, and is not recorded.
   */
  async expectToast(text: string | RegExp): Promise<void> {
    const matcher = typeof text === "string" ? text : expect.stringMatching(text);
    await expect.poll(() => this.#toasts).toContainEqual(matcher);
    this.#toasts = [];
  }

  /** The arguments of each call of a command that the page has made. */
  callsOf(command: string) {
    return this.desktop.calls.filter((call) => call.command === command).map(({ args }) => args);
  }

  /** The text under a key of the page's local storage. */
  stored(key: string): Promise<string | null> {
    return this.page.evaluate((key) => localStorage.getItem(key), key);
  }

  store(key: string, text: string): Promise<void> {
    return this.page.evaluate(({ key, text }) => localStorage.setItem(key, text), { key, text });
  }

  /** Leaves nothing behind, not even a tool that a failed test had launched. */
  async close(): Promise<void> {
    await this.page.close();
    const statuses = await this.native.call<ProductStatus[]>("get_all_statuses").catch(() => []);
    for (const { product } of statuses.filter(({ running }) => running)) {
      await this.native.call("quit_product", { productId: product.id }).catch(() => null);
    }
    await this.native.stop();
    rmSync(dirname(this.native.dataRoot), { recursive: true, force: true });
  }
}

/** Runs in the page, and reports each change of the toast's text. */
function watchToasts() {
  const { reportToast } = window as unknown as { reportToast(text: string): void };
  let shown: string | undefined;
  new MutationObserver(() => {
    const text = document.querySelector(".toast")?.textContent;
    if (text && text !== shown) reportToast(text);
    shown = text;
  }).observe(document, { subtree: true, childList: true, characterData: true });
}
