import { beforeEach, expect, test, vi } from "vitest";
import { folderOfPath, rememberedPickerFolder, rememberPickerFolder } from "./filePickers.ts";

const key = "orlint.releaseDirectories";
const stored = new Map<string, string>();
vi.stubGlobal("localStorage", {
  getItem: (name: string) => stored.get(name) ?? null,
  setItem: (name: string, text: string) => stored.set(name, text),
});
beforeEach(() => stored.clear());

test.each([
  ["C:\\Builds\\tool\\tool-setup.exe", "C:\\Builds\\tool"],
  [" /builds/tool// ", "/builds"],
  ["/tool.exe", "/tool.exe"],
  ["tool.exe", "tool.exe"],
  ["\\", ""],
])("the folder of %j is %j", (path, folder) => {
  expect(folderOfPath(path)).toBe(folder);
});

test("each picker remembers a folder of its own", () => {
  rememberPickerFolder("one", "C:\\One\\a.exe");
  rememberPickerFolder("two", "C:\\Two\\b.exe");
  rememberPickerFolder("two", "/");
  expect(["one", "two", "constructor"].map(rememberedPickerFolder)).toEqual([
    "C:\\One",
    "C:\\Two",
    undefined,
  ]);
});

test.each(["{oops", "null", '"text"', '["C:"]', '{"tool":7}', '{"tool":" "}'])(
  "stored %s remembers nothing, and the next choice mends it",
  (damaged) => {
    stored.set(key, damaged);
    expect(rememberedPickerFolder("tool")).toBeUndefined();
    rememberPickerFolder("tool", "C:\\Builds\\a.exe");
    expect(stored.get(key)).toBe(JSON.stringify({ tool: "C:\\Builds" }));
  },
);
