/** Local files. Loaded on demand: reach it with `import()` only. */
import { invoke } from "./invoke.ts";

/** The bytes of a file that the user picked, or of one in the application's own folders. */
export async function readFile(path: string): Promise<Uint8Array<ArrayBuffer>> {
  return new Uint8Array(await invoke<ArrayBuffer>("plugin:fs|read_file", { path, options: {} }));
}
