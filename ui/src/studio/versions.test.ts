import { expect, test } from "vitest";
import { isMismatched, leadingVersion, nextPatchVersion, versionFromFileName } from "./versions.ts";

test.each([
  ["1.2", "1.2.1"],
  [" V0.1.9 ", "0.1.10"],
  ["1.2.3.4", "1.2.4.4"],
  ["01.2.007", "01.2.8"],
  ["1.2.3-beta", null],
  ["1..2", null],
  ["7", null],
])("the version after %j is %j", (version, next) => {
  expect(nextPatchVersion(version)).toBe(next);
});

test.each([
  ["C:\\Out\\Orlint Launcher_0.1.3_x64-setup.exe", "0.1.3"],
  ["tool-10.20.30.4.exe", "10.20.30"],
  ["/builds/1.2.3/tool-setup.exe", null],
])("the version in %j is %j", (path, version) => {
  expect(versionFromFileName(path)).toBe(version);
});

test.each([
  ["setup-0.1.5.exe", true],
  ["setup-0.1.4.exe", false],
  ["setup.exe", false],
])("%s published as 0.1.4 is mismatched: %s", (filename, mismatched) => {
  expect(isMismatched({ version: "0.1.4", filename })).toBe(mismatched);
});

test("the latest build leads a list, else its first", () => {
  const newest = { version: "0.1.3", isLatest: false };
  expect(leadingVersion([newest, { version: "0.1.2", isLatest: true }])).toBe("0.1.2");
  expect(leadingVersion([newest, { version: "0.1.2", isLatest: false }])).toBe("0.1.3");
  expect(leadingVersion([])).toBeNull();
});
