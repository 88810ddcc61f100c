/** A local cloud of a test's own, started through scripts/local-cloud. */
import { spawn } from "node:child_process";
import { once } from "node:events";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { type Build, type CloudInfo, publishBuild, signIn } from "../../supabase/local/access.ts";
import { SAMPLE_TOOL_FILE } from "../../supabase/local/seed.ts";

export * from "../../supabase/local/access.ts";

const SCRIPT = join(import.meta.dirname, "../../scripts/local-cloud");

export interface LocalCloud extends CloudInfo {
  /** The URL as a build of the page must be given it, so that it stays plain HTTP. */
  buildUrl: string;
  /** The two settings that link a build of the page to this cloud. */
  buildEnv: { VITE_SUPABASE_URL: string; VITE_SUPABASE_ANON_KEY: string };
  stop(): Promise<void>;
}

/** Starts the script on a free port. `ready` fails if it ends first; `stop` gives its status. */
export function spawnLocalCloud(dir: string) {
  const child = spawn(SCRIPT, ["--dir", dir, "--port", "0"]);
  const killChild = () => child.kill();
  process.once("exit", killChild);
  const ended = once(child, "close").finally(() => process.off("exit", killChild));

  let errors = "";
  child.stderr.on("data", (text) => {
    errors += text;
  });
  const infoFile = join(dir, "cloud.json");
  const ready = new Promise<CloudInfo>((resolve, reject) => {
    createInterface(child.stdout).on("line", (line) => {
      if (line.startsWith("The local cloud is at")) {
        resolve(JSON.parse(readFileSync(infoFile, "utf8")));
      }
    });
    ended.then(() => reject(new Error(`The local cloud ended:\n${errors}`)), reject);
  });

  async function stop(signal: NodeJS.Signals = "SIGTERM"): Promise<number | null> {
    child.kill(signal);
    return (await ended)[0];
  }
  return { ready, stop };
}

/** A freshly seeded cloud in a temporary folder, which `stop` removes. */
export async function startLocalCloud(): Promise<LocalCloud> {
  const dir = mkdtempSync(join(tmpdir(), "orlint-cloud-"));
  const running = spawnLocalCloud(dir);
  const stop = async () => {
    await running.stop();
    rmSync(dir, { recursive: true, force: true });
  };
  const info = await running.ready.catch(async (error) => {
    await stop();
    throw error;
  });
  const buildUrl = info.url.replace("http", "HTTP");
  const buildEnv = { VITE_SUPABASE_URL: buildUrl, VITE_SUPABASE_ANON_KEY: info.anonKey };
  return { ...info, buildUrl, buildEnv, stop };
}

export const signInAsAdmin = (cloud: CloudInfo) => signIn(cloud, cloud.admin);

/** Publishes a build as its product's latest, as an administrator on another PC would. */
export async function publishAsAdmin(cloud: CloudInfo, build: Build) {
  return publishBuild(await signInAsAdmin(cloud), build);
}

/** The sample tool with `mark` appended: a build that runs, with a checksum of its own. */
export function sampleBuild(mark: string): Buffer {
  return Buffer.concat([readFileSync(SAMPLE_TOOL_FILE), Buffer.from(mark)]);
}
