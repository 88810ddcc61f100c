const bytesPerMegabyte = 1024 * 1024;

/** The line under a build's version: its file, its size, and each of the remarks that applies. */
export function buildSummary(filename: string, size: number, ...remarks: (string | false)[]) {
  const megabytes = `${(size / bytesPerMegabyte).toFixed(2)} MB`;
  return [filename, megabytes, ...remarks].filter(Boolean).join(" · ");
}

/** One note per line that holds any text. */
export function changelogNotes(text: string): string[] {
  return text
    .split("\n")
    .map((line) => line.trim())
    .filter(Boolean);
}
