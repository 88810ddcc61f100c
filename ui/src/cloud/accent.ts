export const accentPresets = ["mint", "amber", "slate"] as const;

export type AccentPreset = (typeof accentPresets)[number];

export function isAccentPreset(text: string): boolean {
  return accentPresets.some((preset) => preset === text.toLowerCase());
}

export function isHexAccent(text: string): boolean {
  return /^#([\da-f]{3}){1,2}$/i.test(text.trim());
}

/** The text trimmed and in lower case, a three-digit colour written with six digits. */
export function expandHexAccent(text: string): string {
  return text
    .trim()
    .toLowerCase()
    .replace(/^#([\da-f])([\da-f])([\da-f])$/, "#$1$1$2$2$3$3");
}

/** A preset's name or "#rrggbb"; "slate" for a text that is neither. */
export function normalizeAccent(text?: string | null): string {
  const accent = expandHexAccent(text ?? "");
  return isAccentPreset(accent) || isHexAccent(accent) ? accent : "slate";
}
