import { expect, test } from "vitest";
import type { ProductStatus } from "../native/types.ts";
import { moved, statusPills } from "./libraryRules.ts";

test.each([
  ["b", -1, "bac"],
  ["b", 1, "acb"],
  ["a", -1, undefined],
  ["c", 1, undefined],
  ["gone", 1, undefined],
] as const)("moving %s by %i in abc gives %s", (id, step, expected) => {
  const order = moved([{ id: "a" }, { id: "b" }, { id: "c" }], id, step);
  expect(order?.map((entry) => entry.id).join("")).toBe(expected);
});

test.each([
  [null, null, false, ["Not installed"]],
  [null, "2.0.0", false, ["Not installed", "Latest v2.0.0"]],
  ["1.2.0", "2.0.0", true, ["v1.2.0", "Latest v2.0.0", "Update"]],
  ["UnKnown", null, false, ["Installed"]],
])("the pills for %s installed and %s latest", (version, latestVersion, updateAvailable, texts) => {
  const status = { product: { latestVersion }, installed: version && { version }, updateAvailable };
  expect(statusPills(status as ProductStatus).map((pill) => pill.text)).toEqual(texts);
});
