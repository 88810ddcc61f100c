import type { HostEvent } from "./host.ts";
import { invoke } from "./invoke.ts";
import type { InstallProgress } from "./types.ts";

/** The application's events, each with its payload. */
interface AppEvents {
  "install-progress": InstallProgress;
}

/** Registers a handler for an application event, and answers the function that removes it. */
export async function listen<Name extends keyof AppEvents>(
  event: Name,
  handler: (event: HostEvent<AppEvents[Name]>) => void,
): Promise<() => Promise<void>> {
  const eventId = await invoke<number>("plugin:event|listen", { event });
  const relay = ({ detail }: CustomEvent<HostEvent>) => {
    if (detail.event === event) handler(detail as HostEvent<AppEvents[Name]>);
  };
  window.addEventListener("orlint:event", relay);
  return async () => {
    window.removeEventListener("orlint:event", relay);
    await invoke("plugin:event|unlisten", { event, eventId });
  };
}
