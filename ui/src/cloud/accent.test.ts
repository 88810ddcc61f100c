import { expect, test } from "vitest";
import { normalizeAccent } from "./accent.ts";

test.each([
  [" Mint ", "mint"],
  ["#AbC", "#aabbcc"],
  [" #12AB9F ", "#12ab9f"],
  ["12ab9f", "slate"],
  ["#12ab", "slate"],
  ["#fff; color: red", "slate"],
  [undefined, "slate"],
])("the accent %j becomes %s", (text, accent) => {
  expect(normalizeAccent(text)).toBe(accent);
});
