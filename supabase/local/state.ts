/** What a local cloud keeps in its folder from one start to the next. */
import { createHash, randomBytes } from "node:crypto";
import { once } from "node:events";
import { existsSync, readFileSync, renameSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { generateApiKey } from "@supabase/lite";
import type { CloudInfo } from "./access.ts";

export interface Secrets extends Omit<CloudInfo, "url"> {
  jwtSecret: string;
}

const randomText = (bytes: number) => randomBytes(bytes).toString("hex");

export async function generateSecrets(): Promise<Secrets> {
  return {
    jwtSecret: randomText(32),
    anonKey: (await generateApiKey("publishable")).key,
    admin: { email: "admin@example.com", password: randomText(10) },
    member: { email: "member@example.com", password: randomText(10) },
  };
}

export function readSecrets(file: string): Secrets | null {
  return existsSync(file) ? JSON.parse(readFileSync(file, "utf8")) : null;
}

/** Writes a file that only its owner can read, and that appears whole or not at all. */
export function writePrivateJson(file: string, value: object): void {
  const staged = `${file}.tmp`;
  writeFileSync(staged, `${JSON.stringify(value, null, 2)}\n`, { mode: 0o600, flush: true });
  renameSync(staged, file);
}

/**
 * Claims the folder for this process, as two clouds on one database would ruin it. The claim is an
 * abstract socket, which the system releases however the process ends.
 */
export async function claimFolder(dir: string): Promise<void> {
  const name = `\0orlint-local-cloud-${createHash("sha256").update(dir).digest("hex")}`;
  await once(createServer().listen(name), "listening").catch(() => {
    throw new Error(`A local cloud is already running in ${dir}`);
  });
}
