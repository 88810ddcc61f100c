import { expect, test } from "vitest";
import type { InstalledInfo, Product, ProductStatus } from "../native/types.ts";
import { cardStatusLine, ctaLabel, ctaState, heroMetaLine } from "./statusRules.ts";

interface Facts {
  latest?: string;
  installed?: string;
  outdated?: true;
  running?: true;
}

function statusOf({ latest, installed, outdated, running }: Facts): ProductStatus {
  return {
    product: { latestVersion: latest ?? null } as Product,
    installed: installed ? ({ version: installed } as InstalledInfo) : null,
    hasRelease: latest !== undefined,
    updateAvailable: outdated ?? false,
    running: running ?? false,
  };
}

test.for<[Facts, button: string, card: string, meta: string]>([
  [{}, "Awaiting build", "Awaiting admin build", "No build uploaded yet"],
  [{ installed: "1.0" }, "Awaiting build", "Awaiting admin build", "Installed v1.0"],
  [{ latest: "1.2" }, "Install", "Ready to install", "Latest v1.2"],
  [{ latest: "1.2", installed: "1.2" }, "Launch", "Installed v1.2", "Installed v1.2"],
  [
    { latest: "1.2", installed: "1.1", outdated: true },
    "Update",
    "Update available",
    "Installed v1.1 · Update to v1.2",
  ],
  [
    { latest: "1.2", installed: "1.2", outdated: true },
    "Update",
    "Update available",
    "Installed v1.2 · Newer build available",
  ],
  [
    { latest: "1.2", installed: "Unknown", outdated: true },
    "Update",
    "Update available",
    "Installed on this PC · Newer build available",
  ],
  [
    { latest: "1.2", installed: "1.1", outdated: true, running: true },
    "Close",
    "Running now",
    "App is open — Close to quit it · Update to v1.2",
  ],
])("%j offers %s", ([facts, ...texts]) => {
  const status = statusOf(facts);
  expect([ctaLabel(ctaState(status)), cardStatusLine(status), heroMetaLine(status)]).toEqual(texts);
});
