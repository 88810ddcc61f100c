import { execFileSync, spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { expect, test } from "vitest";
import app from "../../config/app.json" with { type: "json" };
import { built, repository } from "./machine.ts";

test("the program has no console, needs only Windows' own libraries, and has its resources", () => {
  const headers = execFileSync("x86_64-w64-mingw32-objdump", ["-p", built.launcher], {
    encoding: "utf8",
    maxBuffer: 1 << 28,
  });
  expect(headers.match(/file format \S+|\(Windows \w+\)|DLL Name: (lib|zlib|WebView).*/g)).toEqual([
    "file format pei-x86-64",
    "(Windows GUI)",
  ]);

  const program = readFileSync(built.launcher);
  const resources = {
    icon: readFileSync(join(repository, "packaging/icons/icon.ico")).subarray(200, 600),
    description: Buffer.from(app.description, "utf16le"),
    version: Buffer.from(app.version, "utf16le"),
    manifest: readFileSync(join(repository, "src/platform/windows/desktop/launcher.manifest")),
  };
  for (const [name, bytes] of Object.entries(resources)) {
    expect(program.includes(bytes), name).toBe(true);
  }
});

const hosted = "https://example.supabase.co";
const serviceToken = `header.${btoa('{"role":"service_role"}')}.signature`;
const loader = [built.standInLoader];

test.each([
  ["give the path of the x64 WebView2Loader.dll", [], hosted, "key"],
  ["there is no loader at", ["missing.dll"], hosted, "key"],
  ["is not the x64 WebView2Loader.dll", [built.windowProbe], hosted, "key"],
  ["set VITE_SUPABASE_URL and VITE_SUPABASE_ANON_KEY", loader, hosted, " "],
  ["is the local cloud", loader, "HTTP://127.0.0.1:54321", "key"],
  ["is the local cloud", loader, "https://localhost", "key"],
  ["must be an https:// address", loader, "HTTP://example.supabase.co", "key"],
  ["is a secret key", loader, hosted, serviceToken],
  ["is the tests' stand-in", loader, hosted, "key"],
])("scripts/package refuses: %s", (message, args, url, key) => {
  const { status, stderr } = spawnSync(join(repository, "scripts/package"), args, {
    encoding: "utf8",
    env: { ...process.env, VITE_SUPABASE_URL: url, VITE_SUPABASE_ANON_KEY: key },
  });
  expect(stderr).toContain(message);
  expect(status).toBe(1);
});
