/** The URL under which the page can load a local file of the data root, or one the user picked. */
export function assetUrl(path: string): string {
  return window.orlintHost.assetUrl(path);
}

/** The local path of a file of the data root, given its relative path with "/" separators. */
export function dataRootPath(dataRoot: string, relativePath: string): string {
  return `${dataRoot.replace(/[/\\]+$/, "")}\\${relativePath.replaceAll("/", "\\")}`;
}
