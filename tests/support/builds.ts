/** Builds of a product on a loopback server, and the calls that bring them to a PC. */
import { createHash } from "node:crypto";
import { once } from "node:events";
import { createServer, type RequestListener, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import type { Headless } from "./headless.ts";

export const sha256 = (content: string | Uint8Array) =>
  createHash("sha256").update(content).digest("hex");

/** Puts a server on a loopback port, by default a free one. */
export async function listen(server: Server, scheme = "http", port = 0) {
  await once(server.listen(port, "127.0.0.1"), "listening");
  return {
    url: `${scheme}://127.0.0.1:${(server.address() as AddressInfo).port}/`,
    stop() {
      server.close();
      server.closeAllConnections();
    },
  };
}

export const serve = (answer: RequestListener, port = 0) =>
  listen(createServer(answer), "http", port);

export function signInAsLocalAdmin(pc: Headless) {
  return pc.call("sync_cloud_session", { email: "admin@example.com", isAdmin: true });
}

export interface RemoteBuild {
  version: string;
  downloadUrl: string;
  sha256: string;
  filename?: string;
  productId?: string;
}

/** Caches a build as its product's latest; FerryMoth's unless it says otherwise. */
export function cacheBuild(pc: Headless, build: RemoteBuild) {
  const defaults = { productId: "ferrymoth", filename: "Tool.exe", changelogNotes: [] };
  return pc.call("cache_release_from_url", { ...defaults, setLatest: true, ...build });
}
