/** Control of the page in a running `orlint-launcher-automated`, through WebKitWebDriver. */
import { spawn } from "node:child_process";
import { once } from "node:events";
import { type AddressInfo, connect, createServer } from "node:net";
import { endProcess, until } from "./screen.ts";

export async function freePort(): Promise<number> {
  const server = createServer().listen(0, "127.0.0.1");
  await once(server, "listening");
  const { port } = server.address() as AddressInfo;
  await once(server.close(), "close");
  return port;
}

async function isListening(port: number): Promise<boolean> {
  const socket = connect(port, "127.0.0.1");
  await once(socket, "connect");
  socket.destroy();
  return true;
}

async function post<Value>(url: string, body: object): Promise<Value> {
  const response = await fetch(url, { method: "POST", body: JSON.stringify(body) });
  const { value } = await response.json();
  if (!response.ok) throw new Error(`${value.error}: ${value.message}`);
  return value;
}

export type DrivenPage = Awaited<ReturnType<typeof drivePage>>;

/** Attaches to the launcher whose WEBKIT_INSPECTOR_SERVER has that port. */
export async function drivePage(inspectorPort: number) {
  await until(() => isListening(inspectorPort));
  const port = await freePort();
  const options = [`--port=${port}`, `--target=127.0.0.1:${inspectorPort}`];
  const driver = spawn("WebKitWebDriver", options, { stdio: "ignore" });
  const stop = () => endProcess(driver, "SIGKILL");
  const capabilities = {
    alwaysMatch: { unhandledPromptBehavior: "ignore", timeouts: { script: 100_000 } },
  };
  const sessions = `http://127.0.0.1:${port}/session`;
  const { sessionId } = await until(() => isListening(port))
    .then(() => post<{ sessionId: string }>(sessions, { capabilities }))
    .catch(async (error) => {
      await stop();
      throw error;
    });
  const command = <Value>(path: string, body: object = {}) =>
    post<Value>(`${sessions}/${sessionId}/${path}`, body);

  /** Runs a function in the page, which knows nothing of the test but the arguments. */
  async function evaluate<Args extends unknown[], Value>(
    inPage: (...args: Args) => Value,
    ...args: Args
  ): Promise<Awaited<Value>> {
    const script = `return (async () => (${inPage})(...arguments))().then(
      (ok) => ({ ok }), (err) => ({ err: typeof err === "string" ? err : "Thrown: " + err }))`;
    const outcome = await command<{ ok: Awaited<Value>; err?: string }>("execute/sync", {
      script,
      args,
    });
    if (outcome.err !== undefined) throw outcome.err;
    return outcome.ok;
  }

  /** Waits for the first element that an XPath expression finds, and gives its command path. */
  async function element(xpath: string): Promise<string> {
    const found = await until(() => command<object>("element", { using: "xpath", value: xpath }));
    return `element/${Object.values(found)[0]}`;
  }

  return {
    evaluate,
    waitFor: element,
    click: async (xpath: string) => command(`${await element(xpath)}/click`),
    type: async (xpath: string, text: string) => command(`${await element(xpath)}/value`, { text }),
    /** Calls a command as the page would. Rejects with its plain message. */
    invoke: <Answer>(name: string, args: object = {}) =>
      evaluate((n, a) => window.orlintHost.invoke(n, a), name, args) as Promise<Answer>,
    stop,
  };
}
