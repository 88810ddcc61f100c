import { useSyncExternalStore } from "react";

/**
 * A command may write a new icon under a file that the page shows already, and the image of an
 * address once loaded is not loaded again. So each answer of such a command starts a new revision,
 * which the address of every local icon carries.
 */
let revision = 0;
const listeners = new Set<() => void>();

function subscribe(listener: () => void) {
  listeners.add(listener);
  return () => void listeners.delete(listener);
}

export function useIconRevision(): number {
  return useSyncExternalStore(subscribe, () => revision);
}

/** Passes on the answer or failure of a command that can change icons, and renews every icon. */
export async function changingIcons<Answer>(command: Promise<Answer>): Promise<Answer> {
  try {
    return await command;
  } finally {
    revision++;
    for (const listener of listeners) listener();
  }
}
