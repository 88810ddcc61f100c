/** The canvas colour of the front end's default theme, as its stylesheet gives it. */
import { readFileSync } from "node:fs";
import { join } from "node:path";

const themes = readFileSync(
  join(import.meta.dirname, "../../ui/src/look/styles/themes.css"),
  "utf8",
);

/** An OKLCH colour in 8-bit sRGB, without clipping, which a canvas never needs. */
function oklchToSrgb(lightness: number, chroma: number, hue: number): number[] {
  const a = chroma * Math.cos((hue * Math.PI) / 180);
  const b = chroma * Math.sin((hue * Math.PI) / 180);
  const l = (lightness + 0.3963377774 * a + 0.2158037573 * b) ** 3;
  const m = (lightness - 0.1055613458 * a - 0.0638541728 * b) ** 3;
  const s = (lightness - 0.0894841775 * a - 1.291485548 * b) ** 3;
  const linear = [
    4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
    -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
    -0.0041960863 * l - 0.7034186147 * m + 1.707614701 * s,
  ];
  const encode = (x: number) => (x <= 0.0031308 ? 12.92 * x : 1.055 * x ** (1 / 2.4) - 0.055);
  return linear.map((x) => Math.round(encode(x) * 255));
}

/** Ink's canvas as [R, G, B]: the first rule of the themes, which every other theme builds on. */
export const inkCanvas: number[] = (() => {
  const found = /^html \{[^}]*--ol-canvas: oklch\(([\d.]+)% ([\d.]+) ([\d.]+)\)/m.exec(themes);
  if (!found) throw new Error("themes.css gives ink no canvas in OKLCH");
  const [lightness, chroma, hue] = found.slice(1).map(Number) as [number, number, number];
  return oklchToSrgb(lightness / 100, chroma, hue);
})();
