import { openFileDialog } from "../native/dialog.ts";
import { ignoreFailure } from "../native/failure.ts";

const pickerFoldersKey = "orlint.releaseDirectories";

export function folderOfPath(path: string): string {
  const trimmed = path.trim().replace(/[/\\]+$/, "");
  return trimmed.match(/^(.+)[/\\]/s)?.[1] ?? trimmed;
}

/** The folder in which each picker last found a build. Damaged storage reads as empty. */
function loadPickerFolders(): Record<string, unknown> {
  try {
    const stored = JSON.parse(localStorage.getItem(pickerFoldersKey) ?? "{}");
    return stored && typeof stored === "object" && !Array.isArray(stored) ? stored : {};
  } catch {
    return {};
  }
}

export function rememberedPickerFolder(pickerKey: string): string | undefined {
  const folder = loadPickerFolders()[pickerKey];
  return (typeof folder === "string" && folder.trim()) || undefined;
}

export function rememberPickerFolder(pickerKey: string, path: string): void {
  const folder = folderOfPath(path);
  if (!pickerKey.trim() || !folder) return;
  const folders = { ...loadPickerFolders(), [pickerKey]: folder };
  localStorage.setItem(pickerFoldersKey, JSON.stringify(folders));
}

/** A dialog that fails counts as cancelled. */
function pickFile(name: string, extensions: string[], defaultPath?: string) {
  const filters = [{ name, extensions }];
  return openFileDialog({ multiple: false, defaultPath, filters }).catch(ignoreFailure);
}

export function pickImage(filterName: string): Promise<string | null> {
  return pickFile(filterName, ["png", "jpg", "jpeg", "webp"]);
}

/** Asks for an .exe, starting in the folder of the one last picked under this key. */
export async function pickBuild(pickerKey: string, filterName: string): Promise<string | null> {
  const path = await pickFile(filterName, ["exe"], rememberedPickerFolder(pickerKey));
  if (path) rememberPickerFolder(pickerKey, path);
  return path;
}
