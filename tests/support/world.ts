/** All that the real launcher needs around it: a screen, a cloud, and the page linked to that. */
import { execFile } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { startLocalCloud } from "./cloud.ts";
import { Screen } from "./screen.ts";

const frontEndBuilder = join(import.meta.dirname, "../../scripts/lib/build-front-end.ts");

export type World = Awaited<ReturnType<typeof startWorld>>;

export async function startWorld() {
  const folder = mkdtempSync(join(tmpdir(), "orlint-world-"));
  const cleanUps: (() => unknown)[] = [() => rmSync(folder, { recursive: true, force: true })];
  /** A clean-up that fails keeps none of the others from running. */
  async function stop() {
    try {
      await cleanUps.pop()?.();
    } finally {
      if (cleanUps.length > 0) await stop();
    }
  }

  try {
    const screen = await Screen.start();
    cleanUps.push(() => screen.stop());
    const cloud = await startLocalCloud();
    cleanUps.push(cloud.stop);
    const env = { ...process.env, ...cloud.buildEnv };
    await promisify(execFile)(process.execPath, [frontEndBuilder, folder], { env });
    return {
      screen,
      cloud,
      pageFolder: join(folder, "ui"),
      assetTable: join(folder, "ui.assets"),
      /** Has something done before the world stops, the last such thing first. */
      onStop: (cleanUp: () => unknown) => void cleanUps.push(cleanUp),
      stop,
    };
  } catch (error) {
    await stop();
    throw error;
  }
}
