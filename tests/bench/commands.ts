/** The speed and memory of the commands, through orlint-headless. */
import { execFile, spawn } from "node:child_process";
import { randomBytes } from "node:crypto";
import { mkdtempSync, rmSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import { cacheBuild, serve, sha256, signInAsLocalAdmin } from "../support/builds.ts";
import { type Headless, startHeadless } from "../support/headless.ts";
import { inTurns, MiB, peakMemory, report, reportAgainst, timed } from "./report.ts";

// Under build/ rather than in the temporary folder, which may be no real disk.
const scratch = mkdtempSync(join(import.meta.dirname, "../../build/bench-"));
const shell = (script: string, ...args: string[]) =>
  promisify(execFile)("sh", ["-ec", script, "-", ...args], { cwd: scratch });

async function startPc(name: string): Promise<Headless> {
  const pc = startHeadless({ dataHome: join(scratch, name) });
  await signInAsLocalAdmin(pc);
  return pc;
}

async function serveBuild(bytes: Buffer) {
  const { url, stop } = await serve((_, response) => response.end(bytes));
  return { build: { version: "1", downloadUrl: url, sha256: sha256(bytes) }, stop };
}

/** Times `work` on a disk where what `leftovers` names is gone and nothing waits to be written. */
const timedAfresh = (leftovers: string, work: () => unknown) => async () => {
  await shell(`rm -rf ${leftovers}; sync`);
  return timed(work);
};

async function bigBuild() {
  const { build, stop } = await serveBuild(randomBytes(512 * MiB));
  const pc = await startPc("big");
  const fetchByHand = 'curl -s --noproxy "*" -o got "$1"; openssl dgst -sha256 got; sync got';
  const caching = await inTurns(
    5,
    timedAfresh("big/*/releases", () => cacheBuild(pc, build)),
    timedAfresh("got", () => shell(fetchByHand, build.downloadUrl)),
  );
  reportAgainst("cache a 512 MiB build", caching, 1, "curl, openssl and sync");

  const installing = await inTurns(
    5,
    timedAfresh("big/*/installs", () => pc.call("install_product", { productId: "ferrymoth" })),
    timedAfresh("copy", () => shell("cp --reflink=never got copy; sync copy")),
  );
  reportAgainst("install it", installing, 1.5, "cp and sync");
  report("peak memory for both", peakMemory(pc.pid), "MiB", 32);
  stop();
  await pc.stop();
}

async function pcWithInstalled(count: number): Promise<Headless> {
  const { build, stop } = await serveBuild(Buffer.from("program"));
  const pc = await startPc(`statuses-${count}`);
  for (const productId of ["ferrymoth", "cindermeter"])
    await pc.call("delete_product", { productId });
  for (let number = 0; number < count; number++) {
    const id = `tool-${number}`;
    await pc.call("create_product", { id, name: id, tagline: "", description: "", accent: "" });
    await cacheBuild(pc, { ...build, productId: id });
    await pc.call("install_product", { productId: id });
  }
  stop();
  return pc;
}

async function statuses() {
  const [many, one] = [await pcWithInstalled(200), await pcWithInstalled(1)];
  const others = Array.from({ length: 1000 }, () => spawn("sleep", ["120"], { stdio: "ignore" }));
  const ask = (pc: Headless) => () => timed(() => pc.call("get_all_statuses"));
  const times = await inTurns(101, ask(many), ask(one));
  reportAgainst("statuses of 200 products among 1,000 processes", times, 5, "one product");
  for (const other of others) other.kill();
  await Promise.all([many.stop(), one.stop()]);
}

/** An uninstall looks through the whole tree and deletes it folder by folder, following no link. */
async function bigTree() {
  const { build, stop } = await serveBuild(Buffer.from("program"));
  const pc = await startPc("tree");
  await cacheBuild(pc, build);
  await shell(
    'for f in $(seq 100); do mkdir -p "tree-files/$f"; for n in $(seq 100); do echo "$n" > "tree-files/$f/$n"; done; done',
  );
  const app = join(pc.dataRoot, "installs/ferrymoth/app");
  const times = await inTurns(
    11,
    async () => {
      await pc.call("install_product", { productId: "ferrymoth" });
      await shell('cp -r tree-files "$1"; sync', app);
      return timed(() => pc.call("uninstall_product", { productId: "ferrymoth" }));
    },
    async () => {
      await shell("cp -r tree-files tree-copy; sync");
      return timed(() => shell("rm -rf tree-copy"));
    },
  );
  reportAgainst("uninstall a tool of 10,000 files", times, 2, "rm -rf");
  stop();
  await pc.stop();
}

async function uninstallAmongProcesses() {
  const { build, stop } = await serveBuild(Buffer.from("program"));
  const pc = await startPc("uninstall");
  for (const productId of ["ferrymoth", "cindermeter"]) {
    await cacheBuild(pc, { ...build, productId });
    await pc.call("install_product", { productId });
  }
  stop();
  // Every install and uninstall looks at what each process uses and names.
  const words = ["120", ...Array.from({ length: 33 }, () => "0")];
  const others = Array.from({ length: 3000 }, () => spawn("sleep", words, { stdio: "ignore" }));
  await Promise.all(others.map((other) => new Promise((started) => other.on("spawn", started))));
  const uninstall = async () => {
    await pc.call("install_product", { productId: "ferrymoth" });
    return timed(() => pc.call("uninstall_product", { productId: "ferrymoth" }));
  };
  const times = await inTurns(21, uninstall, () => timed(() => pc.call("get_all_statuses")));
  reportAgainst("uninstall among 3,000 processes of 35 words", times, 5, "statuses among them");
  for (const other of others) other.kill();
  await pc.stop();
}

try {
  await bigBuild();
  await statuses();
  await bigTree();
  await uninstallAmongProcesses();
} finally {
  rmSync(scratch, { recursive: true, force: true });
}
