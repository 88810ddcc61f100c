import { expect, test, vi } from "vitest";
import { decideLauncherUpdate, describeUpdate } from "./launcherUpdate.ts";

const record = (version: string, sha256: string) => JSON.stringify({ version, sha256 });

test.for<[string, latest: [string, string], stored: string | null, offer: boolean, kept?: string]>([
  ["a newer version, though dismissed", ["1.10", "aa"], record("1.10", "aa"), true],
  ["a newer version without a checksum", ["2.0", " "], null, false],
  ["the running version, first met", [" V1.2", " AA "], null, false, record("1.2", "aa")],
  ["the recorded build", ["1.2", "aa"], record("v1.2", "AA"), false],
  ["a rebuild", ["1.2", "bb"], record("1.2", "aa"), true],
  ["an older version", ["1.1", "bb"], record("1.2", "aa"), false, record("1.1", "bb")],
  ["a rebuild of an older version", ["1.1", "cc"], record("1.1", "bb"), true],
  ["a record that is no JSON", ["1.2", "aa"], "{", false, record("1.2", "aa")],
  ["a record without a checksum", ["1.2", "aa"], '{"version":"1.2"}', false, record("1.2", "aa")],
])("running 1.2: %s", ([, latest, stored, offer, kept = stored]) => {
  let text = stored;
  vi.stubGlobal("localStorage", {
    getItem: () => text,
    setItem: (_key: string, value: string) => {
      text = value;
    },
  });
  expect(decideLauncherUpdate("1.2", ...latest)).toBe(offer);
  expect(text).toBe(kept);
});

test.for([
  ["v0.1.2", "0.1.2", "new build of v0.1.2"],
  ["0.1.2", "0.1.3", "v0.1.2 → v0.1.3"],
  [null, "0.1.3", "v? → v0.1.3"],
] as const)("from %s to %s reads %s", ([running, offered, text]) => {
  expect(describeUpdate(running, offered)).toBe(text);
});
