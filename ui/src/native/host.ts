/** What the native side puts into the page, as `window.orlintHost`, before any script runs. */
export interface Host {
  /**
   * Calls a command. Resolves with its JSON answer ("plugin:fs|read_file": an `ArrayBuffer`) and
   * rejects with a plain message text.
   */
  invoke(command: string, args: object): Promise<unknown>;
  /** The URL under which the page can load a local file, given its absolute path. */
  assetUrl(path: string): string;
}

/**
 * The detail of the DOM event "orlint:event" on `window`. An application event is raised this way
 * while the page has a listener for it: "plugin:event|listen" `{ event }` answers a listener's id,
 * and "plugin:event|unlisten" `{ event, eventId }` takes it back.
 */
export interface HostEvent<Payload = unknown> {
  event: string;
  payload: Payload;
}

declare global {
  interface Window {
    orlintHost: Host;
  }
  interface WindowEventMap {
    "orlint:event": CustomEvent<HostEvent>;
  }
}
