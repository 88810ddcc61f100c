import { isUnknown } from "../library/statusRules.ts";
import type { ProductStatus } from "../native/types.ts";

/** One place up or one place down. */
export type Step = -1 | 1;

/** The list with one entry and its neighbour swapped; null when either is missing. */
export function moved<Entry extends { id: string }>(
  list: Entry[],
  id: string,
  step: Step,
): Entry[] | null {
  const from = list.findIndex((entry) => entry.id === id);
  const [entry, neighbour] = [list[from], list[from + step]];
  return entry && neighbour ? list.with(from, neighbour).with(from + step, entry) : null;
}

interface Pill {
  text: string;
  tone?: "installed" | "update";
}

/** What a library row says of its product's state. */
export function statusPills({ product, installed, updateAvailable }: ProductStatus): Pill[] {
  const pills: Pill[] = [];
  if (installed) {
    const text = isUnknown(installed.version) ? "Installed" : `v${installed.version}`;
    pills.push({ text, tone: "installed" });
  } else {
    pills.push({ text: "Not installed" });
  }
  if (product.latestVersion) pills.push({ text: `Latest v${product.latestVersion}` });
  if (updateAvailable) pills.push({ text: "Update", tone: "update" });
  return pills;
}
