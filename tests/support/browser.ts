/**
 * The `test` of the browser suites. A file's tests share one local cloud and one build of the page;
 * each test gets PCs of its own, and fails if the page threw on one of them.
 */
import { test as base, expect } from "vitest";
import { startLocalCloud } from "./cloud.ts";
import { launchChromium, Pc } from "./pc.ts";
import { type Site, serveSite } from "./site.ts";

export type { Pc };

export const test = base
  // biome-ignore lint/correctness/noEmptyPattern: a fixture names the ones it needs by destructuring
  .extend("cloud", { scope: "file" }, async ({}, { onCleanup }) => {
    const cloud = await startLocalCloud();
    onCleanup(cloud.stop);
    return cloud;
  })
  .extend("site", { scope: "file" }, async ({ cloud }, { onCleanup }) => {
    const site = await serveSite(cloud);
    onCleanup(site.stop);
    return site;
  })
  // biome-ignore lint/correctness/noEmptyPattern: as above
  .extend("browser", { scope: "file" }, async ({}, { onCleanup }) => {
    const browser = await launchChromium();
    onCleanup(() => browser.close());
    return browser;
  })
  /** Opens one more PC, at its first screen; it runs the linked build unless it is given another. */
  .extend("openPc", ({ browser, site }, { onCleanup }) => {
    const pcs: Pc[] = [];
    onCleanup(async () => {
      await Promise.all(pcs.map((pc) => pc.close()));
      expect(pcs.flatMap((pc) => pc.pageErrors)).toEqual([]);
    });
    return async (build: Site = site) => {
      const pc = await Pc.create(browser, build);
      pcs.push(pc);
      await pc.start();
      return pc;
    };
  })
  /** A PC at the sign-in screen. */
  .extend("pc", ({ openPc }) => openPc())
  /** A PC on which the cloud's member has signed in. */
  .extend("member", async ({ openPc, cloud }) => {
    const pc = await openPc();
    await pc.signIn(cloud.member);
    return pc;
  })
  /** Another, on which its administrator has. */
  .extend("admin", async ({ openPc, cloud }) => {
    const pc = await openPc();
    await pc.signIn(cloud.admin);
    return pc;
  });

// Started here, the file's fixtures do not use up the time limit of its first test.
test.beforeAll(({ site, browser }) => void [site, browser]);
