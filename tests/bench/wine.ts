/** The Windows build under Wine: a status while a program holds a file in what an install replaced. */
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { once } from "node:events";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { createInterface } from "node:readline";
import { signInAsLocalAdmin } from "../support/builds.ts";
import { startHeadless } from "../support/headless.ts";
import { inTurns, reportAgainst, timed } from "./report.ts";

const repository = join(import.meta.dirname, "../..");
const build = join(repository, "build/windows");

/** A new Wine prefix, made as the scripts make one, and the environment that uses it. */
function makePrefix() {
  const prefix = mkdtempSync(join(tmpdir(), "orlint-wine-bench-"));
  const script = `source "$0" && use_wine "$1" && node -p "JSON.stringify(process.env)"`;
  const common = join(repository, "scripts/lib/common.sh");
  const env = JSON.parse(execFileSync("bash", ["-c", script, common, prefix]).toString());
  const hostPath = (path: string) => join(prefix, "drive_c", ...path.split("\\").slice(1));
  async function remove() {
    for (const order of ["--kill", "--wait"])
      await once(spawn("wineserver", [order], { env }), "exit");
    rmSync(prefix, { recursive: true, force: true });
  }
  return { env: env as NodeJS.ProcessEnv, hostPath, remove };
}

/** A Windows program that holds each file that it is given, without sharing its deletion. */
function startHolder(env: NodeJS.ProcessEnv) {
  const child = spawn("wine", [join(build, "wine-tools/file-holder.exe")], { env });
  const answers = createInterface(child.stdout)[Symbol.asyncIterator]();
  const exited = once(child, "exit");
  return {
    async hold(path: string) {
      child.stdin.write(`${path}\n`);
      assert.equal((await answers.next()).value, "held");
    },
    async release() {
      child.stdin.end();
      await exited;
    },
  };
}

const prefix = makePrefix();
const pc = startHeadless({
  command: ["wine", join(build, "bin/orlint-headless.exe")],
  env: prefix.env,
});
const holder = startHolder(prefix.env);
try {
  await signInAsLocalAdmin(pc);
  const dataRoot = await pc.call<string>("get_data_root");
  const source = "C:\\builds\\Tool.exe";
  mkdirSync(dirname(prefix.hostPath(source)), { recursive: true });
  writeFileSync(prefix.hostPath(source), readFileSync(join(build, "bin/orlint-sample-tool.exe")));

  // Both tools go through the same installs; only FerryMoth's replaced folders hold a file.
  const installAll = async (version: string) => {
    for (const productId of ["ferrymoth", "cindermeter"]) {
      const args = { productId, version, sourcePath: source, changelogNotes: [], setLatest: true };
      await pc.call("upload_release", args);
      await pc.call("install_product", { productId });
    }
  };
  const settings = (productId: string, number: number) =>
    `${dataRoot}\\installs\\${productId}\\app\\settings-${number}.ini`;
  const status = (productId: string) => () =>
    timed(() => pc.call("get_product_status", { productId }));
  const leftovers = prefix.hostPath(`${dataRoot}\\installs\\ferrymoth.removed`);

  let held = 0;
  /** Installs over both, with one more file held in what FerryMoth's install replaces. */
  const holdAndReplace = async () => {
    held++;
    for (const productId of ["ferrymoth", "cindermeter"]) {
      writeFileSync(prefix.hostPath(settings(productId, held)), "");
    }
    await holder.hold(settings("ferrymoth", held));
    await installAll(`1.${held}`);
  };
  const compare = async (work: string) => {
    assert(existsSync(leftovers), "nothing is held");
    const times = await inTurns(21, status("ferrymoth"), status("cindermeter"));
    reportAgainst(work, times, 1.5, "nothing held");
  };

  await installAll("1.0");
  await holdAndReplace();
  await compare("a status under Wine, a file held in a leftover");
  await holdAndReplace();
  await holdAndReplace();
  await compare("the same, with three such leftovers");

  await holder.release();
  await status("ferrymoth")();
  assert(!existsSync(leftovers), "the leftovers stay once they are let go");
} finally {
  await holder.release();
  await pc.stop();
  await prefix.remove();
}
