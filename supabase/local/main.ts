/** The program behind scripts/local-cloud. */
import { mkdirSync, realpathSync, rmSync } from "node:fs";
import { join } from "node:path";
import { parseArgs } from "node:util";
import type { CloudInfo } from "./access.ts";
import { type Backend, startBackend } from "./backend.ts";
import { seed } from "./seed.ts";
import { claimFolder, generateSecrets, readSecrets, writePrivateJson } from "./state.ts";

function readArguments(): { dir: string; port: number } {
  const { values } = parseArgs({
    options: {
      dir: { type: "string", default: join(import.meta.dirname, "../../.local-cloud") },
      port: { type: "string", default: "54321" },
    },
  });
  const port = Number(values.port);
  if (!/^\d+$/.test(values.port) || port > 65535) throw new Error(`Not a port: ${values.port}`);
  mkdirSync(values.dir, { recursive: true });
  return { dir: realpathSync(values.dir), port };
}

/** Rows hold whole URLs, which an earlier start may have formed on another port. */
async function repointStoredUrls({ database, url }: Backend): Promise<void> {
  const repoint = (table: string, column: string) =>
    database.query(`update ${table} set ${column} = regexp_replace(${column}, $1, $2)`, [
      String.raw`^http://127\.0\.0\.1:\d+/storage/`,
      `${url}/storage/`,
    ]);
  await repoint("public.releases", "download_url");
  await repoint("public.products", "icon_path");
}

async function main(): Promise<void> {
  const { dir, port } = readArguments();
  const infoFile = join(dir, "cloud.json");
  const projectDir = join(dir, "lite-project");
  const secretsFile = join(projectDir, "secrets.json");

  await claimFolder(dir);
  const withdrawInfo = () => rmSync(infoFile, { force: true });
  withdrawInfo();
  process.on("exit", withdrawInfo);

  let backend: Backend | undefined;
  for (const signal of ["SIGINT", "SIGTERM", "SIGHUP"]) {
    process.on(signal, () => Promise.resolve(backend?.close()).finally(() => process.exit(0)));
  }

  // The secrets are kept only once the seed is whole, so a first start cut short begins anew.
  const kept = readSecrets(secretsFile);
  if (!kept) rmSync(projectDir, { recursive: true, force: true });
  const secrets = kept ?? (await generateSecrets());

  backend = await startBackend(projectDir, port, secrets);
  const { anonKey, admin, member } = secrets;
  const cloud: CloudInfo = { url: backend.url, anonKey, admin, member };
  if (kept) {
    await repointStoredUrls(backend);
  } else {
    await seed(cloud, backend.database);
    writePrivateJson(secretsFile, secrets);
  }

  writePrivateJson(infoFile, cloud);
  console.log(`The local cloud is at ${cloud.url}. Its key and accounts are in ${infoFile}`);
}

await main().catch((error: Error) => {
  console.error(`local-cloud: ${error.message}`);
  process.exit(1);
});
