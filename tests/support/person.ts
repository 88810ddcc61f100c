/** Someone at a PC of their own, who works the real launcher with pointer and keyboard. */
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import type { Account } from "./cloud.ts";
import { DesktopUser, type Launcher } from "./launcher.ts";
import { until } from "./screen.ts";
import type { DrivenPage } from "./webDriver.ts";
import type { World } from "./world.ts";

export class Person {
  readonly pc: DesktopUser;
  /** These two are of the latest start. */
  launcher!: Launcher;
  page!: DrivenPage;
  readonly #world: World;

  constructor(world: World) {
    this.#world = world;
    this.pc = new DesktopUser(world.screen);
    world.onStop(() => this.pc.remove());
  }

  async startsLauncher(): Promise<void> {
    Object.assign(this, await this.pc.startDriven(this.#world.assetTable));
  }

  /** Through the tray: the page's storage is written late, and only an orderly end is sure to. */
  async quitsLauncher(): Promise<void> {
    await this.launcher.chooseFromTray("Quit");
    const code = await this.launcher.exited;
    if (code !== 0) throw new Error(`The launcher ended with ${code}:\n${this.launcher.log}`);
  }

  /** Waits until the window says all of these. */
  async sees(...texts: string[]): Promise<void> {
    await until(async () => {
      const shown = await this.page.evaluate(() => document.body.textContent);
      const missing = texts.find((text) => !shown.includes(text));
      if (missing) throw new Error(`The window does not say "${missing}", but:\n${shown}`);
      return true;
    });
  }

  /** Clicks a button by its text or label, once it is enabled and nothing covers it. */
  async clicks(name: string): Promise<void> {
    const button = `//button[not(@disabled)][normalize-space()="${name}" or @aria-label="${name}"]`;
    await this.page.waitFor(button);
    await until(() => this.page.evaluate(isViewAtRest));
    await until(() => this.page.click(button).then(() => true));
  }

  /** Types into fields, by their labels, over what they hold. */
  async fillsIn(fields: Record<string, string>): Promise<void> {
    const selectAll = "\uE009a";
    for (const [label, text] of Object.entries(fields)) {
      const field = `//*[@id=//label[.="${label}"]/@for]`;
      await this.page.type(field, selectAll);
      await this.page.type(field, text);
    }
  }

  async signsIn({ email, password }: Account): Promise<void> {
    await this.fillsIn({ Email: email, Password: password });
    await this.clicks("Sign in");
    await this.sees(email, "Ready to install");
  }

  async opensSettings(section: string): Promise<void> {
    await this.clicks("Settings");
    await this.clicks(section);
  }

  /** Saves a build in the home folder, and picks it in the release desk's file dialog. */
  async picksBuild(name: string, bytes: Uint8Array): Promise<void> {
    const file = join(this.pc.home, name);
    writeFileSync(file, bytes);
    await this.clicks("Choose .exe");
    await this.launcher.answerDialog({ file });
    await this.sees(name);
  }

  /** Waits until the release desk lists the version as the cloud's latest. */
  async seesPublished(version: string): Promise<void> {
    await this.page.waitFor(`//*[@class="release-row"][.//*="v${version}"][.//*="Latest"]`);
  }
}

/** Runs in the page: false while one view fades into another. */
function isViewAtRest(): boolean {
  const view = document.querySelector(".stage-view");
  return !view || getComputedStyle(view).opacity === "1";
}
