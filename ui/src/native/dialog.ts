import { invoke } from "./invoke.ts";

export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface FileDialogOptions {
  multiple: false;
  title?: string;
  defaultPath?: string;
  filters?: FileFilter[];
}

/** Lets the user pick a file, which the page may then read. Answers null when they cancel. */
export function openFileDialog(options: FileDialogOptions): Promise<string | null> {
  return invoke<string | null>("plugin:dialog|open", { options: Object.freeze(options) });
}
