/** The same conversation with orlint-headless on both targets, through its real pipes. */
import { type ChildProcessWithoutNullStreams, spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { text } from "node:stream/consumers";
import { expect, onTestFinished, test } from "vitest";
import app from "../../config/app.json" with { type: "json" };
import { headlessProgram } from "../support/headless.ts";
import { built, startMachine } from "./machine.ts";

async function onLinux() {
  const dataHome = mkdtempSync(join(tmpdir(), "orlint Żółć "));
  onTestFinished(() => rmSync(dataHome, { recursive: true }));
  const child = spawn(headlessProgram, { env: { XDG_DATA_HOME: dataHome } });
  return { child, dataHome };
}

async function onWindows() {
  const machine = await startMachine();
  onTestFinished(machine.stop);
  const { child } = machine.start([join(dirname(built.launcher), "orlint-headless.exe")]);
  return { child, dataHome: "\\AppData\\Roaming" };
}

async function converse(child: ChildProcessWithoutNullStreams, lines: (string | Buffer)[]) {
  for (const line of lines)
    child.stdin.write(Buffer.concat([Buffer.from(line), Buffer.from("\n")]));
  child.stdin.end();
  return (await text(child.stdout))
    .trimEnd()
    .split("\n")
    .map((line) => JSON.parse(line));
}

test.for([
  ["Linux", onLinux],
  ["Windows", onWindows],
] as const)("on %s, every line is answered, however bad", async ([, start]) => {
  const { child, dataHome } = await start();
  const refusal = (id: number | null) => ({ id, err: expect.stringMatching(/^invalid call: /) });
  const user = { email: "żółć@example.com", isAdmin: false, cloudUserId: null };

  const answers = await converse(child, [
    '{"id":1,"cmd":"login","args":{"email":" ŻÓŁĆ@example.com","password":""}}',
    Buffer.from('{"id":2,"cmd":"\xff"}', "latin1"),
    '{"id":3,"cmd":"login","args":{"email":"\\ud800"}}',
    `{"id":4,"cmd":"login","args":${"[".repeat(100_000)}`,
    "\x1a is no end of input",
    '{"id":5,"cmd":"get_current_user","args":7}',
    '{"id":6,"cmd":"get_data_root"}',
    '{"id":7,"cmd":"get_app_version"}',
  ]);

  expect(answers).toEqual([
    { id: 1, ok: user },
    refusal(2),
    refusal(3),
    refusal(4),
    refusal(null),
    { id: 5, ok: user },
    { id: 6, ok: expect.stringContaining(dataHome) },
    { id: 7, ok: app.version },
  ]);
});
