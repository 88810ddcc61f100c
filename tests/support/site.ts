/** A release build of the page, served on loopback. */
import { execFile } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import type { AddressInfo } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { preview } from "vite";
import type { LocalCloud } from "./cloud.ts";

const repository = join(import.meta.dirname, "../..");
const vite = join(repository, "node_modules/vite/bin/vite.js");
const viteConfig = join(repository, "ui/vite.config.ts");

/** Blank rather than absent, so that a developer's .env cannot link the build. */
const unlinked = { VITE_SUPABASE_URL: "", VITE_SUPABASE_ANON_KEY: "" };

export interface Site {
  url: string;
  stop(): Promise<void>;
}

/** Builds the page linked to the cloud, or without a cloud link, and serves it. */
export async function serveSite(cloud?: Pick<LocalCloud, "buildEnv">): Promise<Site> {
  const outDir = await mkdtemp(join(tmpdir(), "orlint-site-"));
  await promisify(execFile)(
    process.execPath,
    // Test files build side by side, each into a folder of its own.
    [vite, "build", "--config", viteConfig, "--outDir", outDir, "--bypass-lock"],
    { env: { ...process.env, NODE_ENV: "production", ...(cloud?.buildEnv ?? unlinked) } },
  );
  const server = await preview({
    configFile: false,
    build: { outDir },
    preview: { host: "127.0.0.1", port: 0 },
  });
  return {
    url: `http://127.0.0.1:${(server.httpServer.address() as AddressInfo).port}/`,
    async stop() {
      await server.close();
      await rm(outDir, { recursive: true, force: true });
    },
  };
}
