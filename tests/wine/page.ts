/**
 * Plays the WebView2 runtime and its page, through the stand-in loader (native/stand_in_loader.cpp).
 * The launcher's own start script runs here, so calls cross the host as they would from a page.
 */
import { on, once } from "node:events";
import { type AddressInfo, createServer, type Socket } from "node:net";
import { createInterface } from "node:readline";
import { runInNewContext } from "node:vm";
import type { Host, HostEvent } from "../../ui/src/native/host.ts";
import { until } from "../support/screen.ts";

interface RawResponse {
  status: number;
  reason: string;
  headers: string;
  body: string;
}

export class Page {
  /** The application's events that have reached the page. */
  readonly events: HostEvent[] = [];
  /** Resolves when the launcher's process has ended. */
  readonly ended: Promise<unknown>;
  host!: Host;
  url!: URL;
  readonly #socket: Socket;
  readonly #reports: { what: string; value: unknown }[] = [];
  readonly #outcomes: ((value: never) => void)[] = [];
  readonly #channel = new EventTarget();
  #attempts = 0;

  constructor(socket: Socket) {
    this.#socket = socket;
    this.ended = new Promise((resolve) => socket.on("close", resolve));
    createInterface(socket)
      .on("line", (line) => this.#take(JSON.parse(line)))
      .on("error", () => {});
  }

  #take({ what, value }: { what: string; value: never }): void {
    if (what === "outcome") this.#outcomes.shift()?.(value);
    else if (what !== "PostWebMessageAsString") this.#reports.push({ what, value });
    else this.#channel.dispatchEvent(new MessageEvent("message", { data: value }));
  }

  /** The value of each call of a method that the launcher has made; for "fault", each misuse. */
  calls<Value = unknown>(method: string): Value[] {
    return this.#reports.filter(({ what }) => what === method).map(({ value }) => value as Value);
  }

  /** The methods that the launcher has called, in the order of their calls. */
  get callOrder(): string[] {
    return this.#reports.map(({ what }) => what);
  }

  /** The value of the last call, once there have been so many. */
  async awaitCall<Value>(method: string, count = 1): Promise<Value> {
    await until(() => this.calls(method).length >= count);
    return this.calls<Value>(method).at(-1) as Value;
  }

  /** Has the stand-in complete a step or raise an event, and gives the outcome. */
  order<Outcome = null>(name: string, details: object = {}): Promise<Outcome> {
    this.#socket.write(`${JSON.stringify({ name, ...details })}\n`);
    return new Promise((resolve) => this.#outcomes.push(resolve));
  }

  async #completeCreation(fails: boolean): Promise<void> {
    await this.awaitCall("CreateController", ++this.#attempts);
    await this.order("controller", { fails });
  }

  async failCreation(times: number): Promise<void> {
    for (let time = 0; time < times; time++) await this.#completeCreation(true);
  }

  /** Completes the creation of the web view, and opens its document. */
  async load(): Promise<this> {
    await this.#completeCreation(false);
    const script = await this.awaitCall<string>("AddScript");
    if (this.calls("Navigate").length) throw new Error("The document would miss its start script");
    await this.order("script");
    this.url = new URL(await this.awaitCall("Navigate"));
    this.host = this.#runStartScript(script);
    return this;
  }

  #runStartScript(script: string): Host {
    const webview = Object.assign(this.#channel, {
      postMessage: (text: string) => this.order("message", { source: this.url, text }),
    });
    const window: Record<string, unknown> = {
      chrome: { webview },
      location: this.url,
      fetch: (url: string) => this.fetch(url),
      CustomEvent,
      addEventListener() {},
      dispatchEvent: (event: CustomEvent) => this.events.push(event.detail),
    };
    runInNewContext(script, Object.assign(window, { window, top: window }));
    return window.orlintHost as Host;
  }

  /** Only what the launcher's filters match reaches it. */
  async fetch(url: string): Promise<Response> {
    if (!this.calls<string>("AddFilter").includes(`${new URL(url).origin}/*`)) {
      throw new Error(`${url} would go to the network`);
    }
    const { status, reason, headers, body } = await this.order<RawResponse>("request", { url });
    return new Response(Buffer.from(body, "hex"), {
      status,
      statusText: reason,
      headers: headers.split("\r\n").map((line) => line.split(": ") as [string, string]),
    });
  }
}

export type Runtime = Awaited<ReturnType<typeof startRuntime>>;

/** The runtime of each launcher that has `env`, whoever starts it. */
export async function startRuntime() {
  const server = createServer().listen(0, "127.0.0.1");
  const connections = on(server, "connection");
  await once(server, "listening");
  return {
    env: { ORLINT_TEST_PAGE_PORT: String((server.address() as AddressInfo).port) },
    /** The page of the next launcher to ask for one. */
    nextPage: async () => new Page((await connections.next()).value[0]),
    stop: () => server.close(),
  };
}
