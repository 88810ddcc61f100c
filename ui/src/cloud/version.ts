/** The version trimmed and without its leading "v". */
export function bareVersion(version: string): string {
  return version.trim().replace(/^v/i, "");
}

function versionNumbers(version: string): number[] {
  return bareVersion(version)
    .split(".")
    .map((part) => Number(part.replace(/\D.*/s, "")));
}

/** Compares the leading numbers of the dotted parts, so that "1.2.3-beta" equals "1.2.3". */
export function isNewerVersion(candidate: string, current: string): boolean {
  const [ours, theirs] = [versionNumbers(candidate), versionNumbers(current)];
  for (let place = 0; place < Math.max(ours.length, theirs.length); place++) {
    const difference = (ours[place] ?? 0) - (theirs[place] ?? 0);
    if (difference !== 0) return difference > 0;
  }
  return false;
}
