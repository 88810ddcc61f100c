/** Supabase Lite on PGlite, running the same migrations as a hosted project. */
import { once } from "node:events";
import { cpSync, mkdirSync, rmSync } from "node:fs";
import type { AddressInfo } from "node:net";
import { join } from "node:path";
import { serve } from "@hono/node-server";
import { applyPendingMigrations, createApi } from "@supabase/lite/cli";
import type { PGlite, PgliteConnection } from "@supabase/lite/pglite";
import { type Secrets, writePrivateJson } from "./state.ts";

export interface Backend {
  url: string;
  /** The database as its owner, past every access rule. */
  database: PGlite;
  close(): Promise<void>;
}

const MIGRATIONS = join(import.meta.dirname, "../migrations");

/** Lays out a project in `dir` and moves there: Lite looks for it under the working directory. */
function enterProject(dir: string, secrets: Secrets): void {
  mkdirSync(join(dir, "supabase"), { recursive: true, mode: 0o700 });
  process.chdir(dir);
  rmSync("supabase/migrations", { recursive: true, force: true });
  cpSync(MIGRATIONS, "supabase/migrations", { recursive: true });
  writePrivateJson("supabase/config.json", {
    db: { driver: "pglite" },
    auth: { enabled: true, jwt_secret: secrets.jwtSecret, publishable_key: secrets.anonKey },
    storage: { enabled: true, file_size_limit: "2GiB" },
    options: { server: { disableStudio: true } },
  });
}

/** Lets a page of any origin in, as a hosted project's gateway does. Lite's sign-in does not. */
function allowAnyOrigin(request: Request, answer: Response): Response {
  const response = new Response(answer.body, answer);
  response.headers.set("Access-Control-Allow-Origin", "*");
  const asked = request.headers.get("Access-Control-Request-Headers");
  if (asked) response.headers.set("Access-Control-Allow-Headers", asked);
  return response;
}

/** Opens the database in `dir`, brings it up to date and serves it on loopback. */
export async function startBackend(dir: string, port: number, secrets: Secrets): Promise<Backend> {
  enterProject(dir, secrets);
  const api = await createApi({ withSupabaseClient: false });
  // In admin mode a request without a key would pass every access rule.
  const app = await api.project.local.createApp("supabase/config.json", { admin: false });
  await applyPendingMigrations(app);

  const server = serve({
    hostname: "127.0.0.1",
    port,
    // Idle connections stay open: a busy client would send its next request into a closing one.
    serverOptions: { keepAliveTimeout: 0 },
    fetch: async (request) => allowAnyOrigin(request, await app.fetch(request)),
  });
  await once(server, "listening");

  const connection = app.connection as PgliteConnection;
  return {
    url: `http://127.0.0.1:${(server.address() as AddressInfo).port}`,
    database: connection.driver,
    async close() {
      server.close();
      await connection.close();
    },
  };
}
