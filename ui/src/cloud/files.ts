/** The text after a path's last separator, of either kind. */
export function fileNameOf(path: string): string {
  return path.replace(/^.*[/\\]/s, "");
}

/** The text after a path's last dot. */
export function extensionOf(path: string): string {
  return path.slice(path.lastIndexOf(".") + 1);
}

/** Reads a file of this machine whole. The module that does it is loaded on first use. */
export async function readLocalFile(path: string): Promise<Uint8Array<ArrayBuffer>> {
  const { readFile } = await import("../native/fs.ts");
  return readFile(path);
}

export async function sha256Hex(bytes: Uint8Array<ArrayBuffer>): Promise<string> {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join("");
}
