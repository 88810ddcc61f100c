import { expect, test } from "vitest";
import { isNewerVersion } from "./version.ts";

test.each([
  ["v1.10.0", "1.9.9", true],
  ["1.0.1", " V1.0 ", true],
  ["1.2.4-rc1", "1.2.3", true],
  ["1.2", "1.2.0", false],
  ["1.2.3-beta", "1.2.3", false],
  ["2.0", "10.0", false],
  ["1.x.5", "1.1", false],
  ["", "0", false],
])("%j is newer than %j: %s", (candidate, current, newer) => {
  expect(isNewerVersion(candidate, current)).toBe(newer);
});
