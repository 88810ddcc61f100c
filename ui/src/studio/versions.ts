import { fileNameOf } from "../cloud/files.ts";
import type { CloudRelease } from "../cloud/releases.ts";
import { bareVersion } from "../cloud/version.ts";

/** The version to suggest for the next upload; null unless this one is two or more numbers. */
export function nextPatchVersion(version: string): string | null {
  const bare = bareVersion(version);
  if (!/^\d+(\.\d+)+$/.test(bare)) return null;
  const [major, minor, patch = "0", ...rest] = bare.split(".");
  return [major, minor, BigInt(patch) + 1n, ...rest].join(".");
}

/** The first three dotted numbers in the file's name. */
export function versionFromFileName(path: string): string | null {
  return fileNameOf(path).match(/\d+\.\d+\.\d+/)?.[0] ?? null;
}

/** Whether a build is published under another version than its file name holds. */
export function isMismatched(build: Pick<CloudRelease, "version" | "filename">): boolean {
  return (versionFromFileName(build.filename) ?? build.version) !== build.version;
}

/** The version of the latest build or, when none is marked, of the first in the list. */
export function leadingVersion(builds: Pick<CloudRelease, "version" | "isLatest">[]) {
  return (builds.find((build) => build.isLatest) ?? builds[0])?.version ?? null;
}
