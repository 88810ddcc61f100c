import type { AccentPreset } from "../cloud/accent.ts";

const sampleSize = 64;
const degreesPerRadian = 180 / Math.PI;

/** Hue in degrees, from 0 to under 360; saturation and lightness from 0 to 1. */
type Hsl = [hue: number, saturation: number, lightness: number];

export function rgbToHsl(red: number, green: number, blue: number): Hsl {
  const [r, g, b] = [red / 255, green / 255, blue / 255];
  const max = Math.max(r, g, b);
  const min = Math.min(r, g, b);
  const lightness = (max + min) / 2;
  const spread = max - min;
  if (spread === 0) return [0, 0, lightness];

  const saturation = spread / (lightness > 0.5 ? 2 - max - min : max + min);
  let sextant = (r - g) / spread + 4;
  if (max === r) sextant = (g - b) / spread + (g < b ? 6 : 0);
  else if (max === g) sextant = (b - r) / spread + 2;
  return [sextant * 60, saturation, lightness];
}

export function accentForHue(hue: number, saturation: number, lightness: number): AccentPreset {
  if (saturation < 0.12 || lightness < 0.12 || lightness > 0.92) return "slate";
  if (hue < 100 || hue >= 340) return "amber";
  return hue < 200 ? "mint" : "slate";
}

/** How much a pixel says about its image's colour: vivid, mid-light, opaque ones say the most. */
function pixelWeight(saturation: number, lightness: number, alpha: number): number {
  if (alpha < 40 || saturation < 0.08 || lightness < 0.08 || lightness > 0.94) return 0;
  return saturation ** 2 * (1 - Math.abs(lightness - 0.5) * 1.4) * (alpha / 255);
}

/** The preset nearest to the weighted mean colour of RGBA pixels. */
export function accentFromPixels(pixels: Uint8ClampedArray): AccentPreset {
  // Hues are summed as vectors, so that reds at 2° and 358° average to red rather than to cyan.
  const sum = { x: 0, y: 0, saturation: 0, lightness: 0, weight: 0 };
  for (let at = 0; at < pixels.length; at += 4) {
    const [red = 0, green = 0, blue = 0, alpha = 0] = pixels.subarray(at, at + 4);
    const [hue, saturation, lightness] = rgbToHsl(red, green, blue);
    const weight = pixelWeight(saturation, lightness, alpha);
    sum.x += Math.cos(hue / degreesPerRadian) * weight;
    sum.y += Math.sin(hue / degreesPerRadian) * weight;
    sum.saturation += saturation * weight;
    sum.lightness += lightness * weight;
    sum.weight += weight;
  }
  if (sum.weight < 0.001) return "slate";

  const meanHue = (Math.atan2(sum.y, sum.x) * degreesPerRadian + 360) % 360;
  return accentForHue(meanHue, sum.saturation / sum.weight, sum.lightness / sum.weight);
}

export function loadImage(url: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error("Could not read icon image"));
    image.src = url;
  });
}

/** Guesses the preset that suits an icon. Fails for an image of another origin. */
export async function accentFromImage(url: string): Promise<AccentPreset> {
  const image = await loadImage(url);
  const canvas = document.createElement("canvas");
  canvas.width = sampleSize;
  canvas.height = sampleSize;
  const context = canvas.getContext("2d", { willReadFrequently: true });
  if (!context) return "slate";

  context.drawImage(image, 0, 0, sampleSize, sampleSize);
  return accentFromPixels(context.getImageData(0, 0, sampleSize, sampleSize).data);
}
