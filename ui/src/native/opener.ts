import { invoke } from "./invoke.ts";

/** Hands a file or folder to the system's default handler, or to the program named. */
export async function openPath(path: string, openWith?: string): Promise<void> {
  await invoke("plugin:opener|open_path", { path, with: openWith });
}
