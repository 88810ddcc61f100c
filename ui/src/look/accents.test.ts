import { expect, test } from "vitest";
import { accentForHue, accentFromPixels } from "./accentFromImage.ts";
import { contrastInk } from "./accentSkin.ts";

test.for([
  ["#14120f", ["#ffffff", "#f5a623", "#b3b3b3", " #ABC "]],
  ["#f7f4ef", ["#000000", "#70b59b", "#677c98", "#b2b2b2"]],
  ["#ffffff", ["#abcd", "#gggggg", "mint", ""]],
] as const)("%s is the ink on %j", ([ink, colours]) => {
  for (const colour of colours) expect(contrastInk(colour), colour).toBe(ink);
});

test.for([
  [99.9, 1, 0.5, "amber"],
  [100, 1, 0.5, "mint"],
  [200, 1, 0.5, "slate"],
  [340, 1, 0.5, "amber"],
  [120, 0.11, 0.5, "slate"],
  [120, 1, 0.11, "slate"],
  [120, 1, 0.93, "slate"],
] as const)("hsl(%d %d %d) is %s", ([hue, saturation, lightness, accent]) => {
  expect(accentForHue(hue, saturation, lightness)).toBe(accent);
});

test.for<[string, accent: string, rgba: string[]]>([
  ["grey", "slate", ["808080ff"]],
  ["blue", "slate", ["0000ffff"]],
  ["orange", "amber", ["ff8800ff"]],
  ["green", "mint", ["00ff00ff"]],
  ["green too faint to count", "slate", ["00ff0027"]],
  ["reds on both sides of 0°", "amber", ["ff0008ff", "ff0800ff"]],
  ["one vivid green among dull reds", "mint", ["00ff00ff", "996666ff", "996666ff", "996666ff"]],
])("an icon of %s suits %s", ([, accent, rgba]) => {
  expect(accentFromPixels(new Uint8ClampedArray(Buffer.from(rgba.join(""), "hex")))).toBe(accent);
});
