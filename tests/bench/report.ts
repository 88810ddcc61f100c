/** Timing, and the lines that the benchmarks print. */
import { readFileSync } from "node:fs";

export const MiB = 1024 * 1024;

/** In milliseconds. */
export async function timed(work: () => unknown): Promise<number> {
  const began = performance.now();
  await work();
  return performance.now() - began;
}

export function median(values: number[]): number {
  return values.toSorted((a, b) => a - b)[Math.floor(values.length / 2)] as number;
}

/** Takes the two measures in turns, so that both meet the same noise, and gives their medians. */
export async function inTurns(
  rounds: number,
  ours: () => Promise<number>,
  baseline: () => Promise<number>,
): Promise<[number, number]> {
  const pairs: [number, number][] = [];
  while (pairs.length < rounds) pairs.push([await ours(), await baseline()]);
  return [median(pairs.map(([value]) => value)), median(pairs.map(([, value]) => value))];
}

/** The most memory that a process has had resident, in MiB. */
export function peakMemory(pid: number): number {
  return Number(/VmHWM:\s*(\d+)/.exec(readFileSync(`/proc/${pid}/status`, "utf8"))?.[1]) / 1024;
}

const format = (value: number, unit: string) =>
  `${value.toLocaleString("en", { maximumFractionDigits: value < 100 ? 2 : 0 })} ${unit}`;

/** Prints a figure, beside the most that it may be if there is such a limit. */
export function report(work: string, value: number, unit: string, limit?: number, beside = "") {
  const verdict = limit === undefined ? "" : value <= limit ? "ok" : "MISSED";
  const detail = beside || (limit === undefined ? "" : `at most ${format(limit, unit)}`);
  console.log(
    `${work.padEnd(52)}${format(value, unit).padStart(15)}  ${verdict.padEnd(8)}${detail}`,
  );
}

/** Prints a time that may be at most `factor` times its baseline's. */
export function reportAgainst(
  work: string,
  [time, baselineTime]: [number, number],
  factor: number,
  baseline: string,
) {
  const ratio = (time / baselineTime).toFixed(2);
  const beside = `${ratio}× (at most ${factor}×) ${baseline}: ${format(baselineTime, "ms")}`;
  report(work, time, "ms", factor * baselineTime, beside);
}
