import { mkdirSync, writeFileSync } from "node:fs";
import type { RequestListener } from "node:http";
import { dirname, join } from "node:path";
import { test as base, onTestFinished } from "vitest";
import { packAssetTable } from "../../scripts/lib/asset-table.ts";
import { serve as startServer } from "../support/builds.ts";
import { DesktopUser } from "../support/launcher.ts";
import { Screen } from "../support/screen.ts";

/** Writes a file, with its folder, and gives its path. */
export function put(path: string, content: string | Uint8Array, mode?: number): string {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, content, { mode });
  return path;
}

/** A web server for the length of the test. Gives its origin. */
export async function serve(listener: RequestListener, port = 0): Promise<string> {
  const { url, stop } = await startServer(listener, port);
  onTestFinished(stop);
  return new URL(url).origin;
}

export const test = base
  // biome-ignore lint/correctness/noEmptyPattern: Vitest reads a fixture's needs from this pattern.
  .extend("screen", { scope: "file" }, async ({}, { onCleanup }) => {
    const screen = await Screen.start();
    onCleanup(() => screen.stop());
    return screen;
  })
  .extend("user", ({ screen }, { onCleanup }) => {
    const user = new DesktopUser(screen);
    onCleanup(() => user.remove());
    return user;
  })
  /** The asset table of a page that does nothing by itself but note the events it hears. */
  .extend("probe", async ({ user }) => {
    const table = await packAssetTable(join(import.meta.dirname, "probe"));
    return put(join(user.home, "probe.assets"), table);
  })
  .extend("driven", ({ user, probe }) => user.startDriven(probe));

declare global {
  interface Window {
    /** Kept by the probe page: the events it has heard, and whatever a test adds. */
    heard: unknown[];
  }
}
