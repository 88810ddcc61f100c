/** Builds of a product on a loopback server, and the calls that bring them to a PC. */
import { createHash } from "node:crypto";
import { once } from "node:events";
import { createServer, type RequestListener, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import type { Headless } from "./headless.ts";

export const sha256 = (bytes: Uint8Array) => createHash("sha256").update(bytes).digest("hex");

/** Puts a server on a free loopback port. */
export async function listen(server: Server, scheme = "http") {
  await once(server.listen(0, "127.0.0.1"), "listening");
  return {
    url: `${scheme}://127.0.0.1:${(server.address() as AddressInfo).port}/`,
    stop() {
      server.close();
      server.closeAllConnections();
    },
  };
}

export const serve = (answer: RequestListener) => listen(createServer(answer));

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
