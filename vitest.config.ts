import { defineConfig } from "vitest/config";

/** A suite that starts real programs: its tests wait for conditions, so the limits are generous. */
const suite = (name: string, options: object = {}) => ({
  test: {
    name,
    include: [`tests/${name}/**/*.test.ts`],
    testTimeout: 300_000,
    hookTimeout: 600_000,
    expect: { poll: { timeout: 30_000 } },
    ...options,
  },
});

export default defineConfig({
  test: {
    projects: [
      { test: { name: "ui", include: ["ui/src/**/*.test.ts"] } },
      suite("cloud"),
      suite("browser"),
      suite("faults"),
      // These start the launcher, whose bridge port is fixed, so their files take turns.
      suite("window", { fileParallelism: false }),
      suite("wine", { fileParallelism: false }),
      suite("journeys", { fileParallelism: false }),
    ],
  },
});
