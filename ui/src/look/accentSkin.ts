import { expandHexAccent, isHexAccent, normalizeAccent } from "../cloud/accent.ts";

const darkInk = "#14120f";
const lightInk = "#f7f4ef";

/** The tokens that a custom colour sets inline; the presets have theirs in the stylesheet. */
const accentSkinProperties = [
  "--ol-accent",
  "--ol-cta",
  "--ol-accent-ink",
  "--ol-cta-ink",
  "--ol-hero-glow",
] as const;

function customSkin(colour: string): Record<(typeof accentSkinProperties)[number], string> {
  const ink = contrastInk(colour);
  return {
    "--ol-accent": colour,
    "--ol-cta": colour,
    "--ol-accent-ink": ink,
    "--ol-cta-ink": ink,
    "--ol-hero-glow": `color-mix(in oklab, ${colour} 28%, transparent)`,
  };
}

/** The text colour that reads on a fill of this colour, by its WCAG 2 relative luminance. */
export function contrastInk(colour: string): string {
  const digits = expandHexAccent(colour).slice(1);
  if (!/^[\da-f]{6}$/.test(digits)) return "#ffffff";
  const linear = (at: number) => {
    const channel = Number.parseInt(digits.slice(at, at + 2), 16) / 255;
    return channel <= 0.03928 ? channel / 12.92 : ((channel + 0.055) / 1.055) ** 2.4;
  };
  const luminance = 0.2126 * linear(0) + 0.7152 * linear(2) + 0.0722 * linear(4);
  return luminance > 0.45 ? darkInk : lightInk;
}

/** Dresses the window in an accent. Without one it only takes a custom colour's tokens off. */
export function applyAccentSkin(accent?: string | null): void {
  const { style, dataset } = document.documentElement;
  for (const property of accentSkinProperties) style.removeProperty(property);
  if (!accent?.trim()) return;

  const normalized = normalizeAccent(accent);
  if (!isHexAccent(normalized)) {
    dataset.skin = normalized;
    return;
  }
  dataset.skin = "custom";
  for (const [property, value] of Object.entries(customSkin(normalized))) {
    style.setProperty(property, value);
  }
}

/** Returns the window to the launcher's own look, in which the shell theme shows unchanged. */
export function applyLauncherSkin(): void {
  applyAccentSkin();
  document.documentElement.dataset.skin = "orlint";
}

declare global {
  interface Window {
    EyeDropper?: new () => { open(): Promise<{ sRGBHex: string }> };
  }
}

/** Lets the user sample an accent from the screen. A cancelled pick fails with an abort error. */
export async function pickScreenAccent(): Promise<string> {
  if (!window.EyeDropper) {
    throw new Error("Eyedropper is not available in this WebView — use the color picker");
  }
  const { sRGBHex } = await new window.EyeDropper().open();
  return normalizeAccent(sRGBHex);
}
