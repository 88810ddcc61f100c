/** Whether the cloud's latest launcher build is one to offer, and the record that decides it. */
import { bareVersion, isNewerVersion } from "../cloud/version.ts";

const appliedReleaseKey = "orlint.launcherAppliedRelease";

/** The launcher build that this PC last applied, dismissed, or first met as its own version. */
export interface AppliedLauncherRelease {
  version: string;
  sha256: string;
}

function appliedRelease(version: string, sha256: string): AppliedLauncherRelease {
  return { version: bareVersion(version), sha256: sha256.trim().toLowerCase() };
}

/** Null when there is no record, or none that makes sense. */
export function readAppliedLauncherRelease(): AppliedLauncherRelease | null {
  try {
    const { version, sha256 } = JSON.parse(localStorage.getItem(appliedReleaseKey) ?? "{}");
    const isWhole = [version, sha256].every((field) => typeof field === "string" && field !== "");
    return isWhole ? appliedRelease(version, sha256) : null;
  } catch {
    return null;
  }
}

export function recordAppliedLauncherRelease(version: string, sha256: string): void {
  const record = appliedRelease(version, sha256);
  if (record.sha256) localStorage.setItem(appliedReleaseKey, JSON.stringify(record));
}

/** Puts back what `readAppliedLauncherRelease` answered earlier. */
export function restoreAppliedLauncherRelease(earlier: AppliedLauncherRelease | null): void {
  if (earlier) recordAppliedLauncherRelease(earlier.version, earlier.sha256);
  else localStorage.removeItem(appliedReleaseKey);
}

/**
 * A higher version is always offered; any other only when it is a rebuild of the recorded one.
 * A version met for the first time is recorded, so that its next rebuild can be told from it.
 */
export function decideLauncherUpdate(
  appVersion: string,
  latestVersion: string,
  latestSha256: string,
): boolean {
  const latest = appliedRelease(latestVersion, latestSha256);
  if (!latest.version || !latest.sha256) return false;
  if (isNewerVersion(latest.version, bareVersion(appVersion))) return true;

  const record = readAppliedLauncherRelease();
  if (record?.version === latest.version) return record.sha256 !== latest.sha256;
  recordAppliedLauncherRelease(latest.version, latest.sha256);
  return false;
}

/** How the banner names the step from the running launcher to the one on offer. */
export function describeUpdate(appVersion: string | null, offeredVersion: string): string {
  return appVersion && bareVersion(appVersion) === bareVersion(offeredVersion)
    ? `new build of v${offeredVersion}`
    : `v${appVersion ?? "?"} → v${offeredVersion}`;
}
