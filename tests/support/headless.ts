import { spawn } from "node:child_process";
import { once } from "node:events";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import app from "../../config/app.json" with { type: "json" };
import type { HostEvent } from "../../ui/src/native/host.ts";

export const headlessProgram = join(import.meta.dirname, "../../build/linux/bin/orlint-headless");

export interface HeadlessOptions {
  /** Where the data root goes. Without it, a temporary folder that `stop` removes. */
  dataHome?: string;
  env?: NodeJS.ProcessEnv;
  args?: string[];
  /** The program and its leading arguments, for another build or a wrapper around it. */
  command?: [string, ...string[]];
}

export type Headless = ReturnType<typeof startHeadless>;

type Message = HostEvent | { id: number; ok: unknown } | { id: number; err: string };

/** Starts the real commands without a window. */
export function startHeadless(options: HeadlessOptions = {}) {
  const dataHome = options.dataHome ?? mkdtempSync(join(tmpdir(), "orlint pc "));
  const [file, ...leading] = options.command ?? [headlessProgram];
  const child = spawn(file, [...leading, ...(options.args ?? [])], {
    env: { ...process.env, XDG_DATA_HOME: dataHome, ...options.env },
    stdio: ["pipe", "pipe", "inherit"],
  });
  const pending = new Map<number, PromiseWithResolvers<unknown>>();
  const listeners = new Set<(event: HostEvent) => void>();
  let lastId = 0;

  createInterface({ input: child.stdout }).on("line", (line) => {
    const message = JSON.parse(line) as Message;
    if ("event" in message) {
      for (const listener of listeners) listener(message);
      return;
    }
    if ("ok" in message) pending.get(message.id)?.resolve(message.ok);
    else pending.get(message.id)?.reject(message.err);
    pending.delete(message.id);
  });
  // A call that cannot be written is rejected below, with all the others.
  child.stdin.on("error", () => {});
  const exited = once(child, "close").then(([code]) => code as number | null);
  const ended = exited.then(() => Promise.reject("orlint-headless has ended"));
  ended.catch(() => {});

  return {
    pid: child.pid as number,
    dataRoot: join(dataHome, app.identifier),
    /** Its exit code, once it has ended. */
    exited,

    /** Resolves with the command's answer, or rejects with its plain message. */
    call<Answer = unknown>(cmd: string, args: object = {}): Promise<Answer> {
      const answer = Promise.withResolvers<unknown>();
      pending.set(++lastId, answer);
      child.stdin.write(`${JSON.stringify({ id: lastId, cmd, args })}\n`);
      return Promise.race([answer.promise, ended]) as Promise<Answer>;
    },

    /** Gives the function that ends the listening. */
    onEvent(listener: (event: HostEvent) => void): () => void {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },

    /** Ends it at once, whatever it is doing. */
    async stop(): Promise<void> {
      child.kill("SIGKILL");
      await exited;
      if (!options.dataHome) rmSync(dataHome, { recursive: true, force: true });
    },
  };
}
