/** What a product's status means to the user: the one action it offers, and how it reads. */
import type { ProductStatus } from "../native/types.ts";

export type CtaState = "waiting" | "install" | "running" | "update" | "launch";

/** A running product only ever offers to be closed, so no install meets a program in use. */
export function ctaState(status: ProductStatus | undefined): CtaState {
  if (!status?.hasRelease) return "waiting";
  if (!status.installed) return "install";
  if (status.running) return "running";
  return status.updateAvailable ? "update" : "launch";
}

const ctaLabels: Record<CtaState, string> = {
  waiting: "Awaiting build",
  install: "Install",
  running: "Close",
  update: "Update",
  launch: "Launch",
};

export function ctaLabel(state: CtaState): string {
  return ctaLabels[state];
}

/** The last line of a Home card. */
export function cardStatusLine(status: ProductStatus): string {
  const lines: Record<CtaState, string> = {
    waiting: "Awaiting admin build",
    install: "Ready to install",
    running: "Running now",
    update: "Update available",
    launch: `Installed v${status.installed?.version}`,
  };
  return lines[ctaState(status)];
}

/** The line beside a product page's button: what is on this PC, then what is newer. */
export function heroMetaLine(status: ProductStatus): string {
  const update = updateNote(status);
  return update ? `${installNote(status)} · ${update}` : installNote(status);
}

/** The version of a tool that was found on this PC without an install record. */
export function isUnknown(version: string): boolean {
  return version.toLowerCase() === "unknown";
}

function installNote({ product, installed, running }: ProductStatus): string {
  if (running) return "App is open — Close to quit it";
  if (installed) {
    return isUnknown(installed.version)
      ? "Installed on this PC"
      : `Installed v${installed.version}`;
  }
  return product.latestVersion ? `Latest v${product.latestVersion}` : "No build uploaded yet";
}

function updateNote({ product, installed, updateAvailable }: ProductStatus): string | null {
  if (!updateAvailable || !installed) return null;
  const latest = product.latestVersion;
  const isAnotherVersion = latest && latest !== installed.version && !isUnknown(installed.version);
  return isAnotherVersion ? `Update to v${latest}` : "Newer build available";
}
