import { join } from "node:path";
import { createServer } from "vite";
import { expect, onTestFinished } from "vitest";
import app from "../../config/app.json" with { type: "json" };
import { until } from "../support/screen.ts";
import { freePort } from "../support/webDriver.ts";
import { test } from "./fixtures.ts";

/** The front end's own development server, on that port or else one of its choosing. Gives its
 * origin. */
async function startDevServer(port = 0) {
  const server = await createServer({
    configFile: join(import.meta.dirname, "../../ui/vite.config.ts"),
    server: { port, strictPort: port !== 0 },
    logLevel: "silent",
  });
  onTestFinished(() => server.close());
  await server.listen();
  const origin = new URL(server.resolvedUrls?.local[0] ?? "").origin;
  return { server, origin };
}

test("a development build shows the development server's page, with the page's own rights", async ({
  user,
  probe,
}) => {
  const { server, origin } = await startDevServer();
  // The automated launcher takes from its environment what a development build has compiled in.
  const { page } = await user.startDriven(probe, { ORLINT_DEV_SERVER: origin });
  expect(await page.evaluate(() => location.origin)).toBe(origin);
  await page.waitFor("//*[contains(@class, 'login-card')]");
  expect(await page.invoke("get_app_version")).toBe(app.version);
  expect(await page.invoke("plugin:app|version")).toBe(app.version);
  await expect(page.invoke("plugin:fs|remove", { path: user.dataRoot })).rejects.toContain(
    "not allowed",
  );

  // Its reloading reaches the page.
  await page.evaluate(() => {
    Object.assign(window, { beforeReload: true });
  });
  server.ws.send({ type: "full-reload" });
  await until(() => page.evaluate(() => !("beforeReload" in window)));
  await page.waitFor("//*[contains(@class, 'login-card')]");
});

test("a development build started before its server says so readably, names the command that serves its port, and shows the page once it answers", async ({
  screen,
  user,
  probe,
}) => {
  // Another port than the development server's own.
  const port = await freePort();
  const origin = `http://127.0.0.1:${port}`;
  const { launcher, page } = await user.startDriven(probe, { ORLINT_DEV_SERVER: origin });
  await page.waitFor(`//p[contains(., 'development server at ${origin}')]`);
  await page.waitFor(`//p[contains(., 'Start it with scripts/dev-server --port ${port}:')]`);
  // Light text on the dark canvas, where the web view's own error page is black on it.
  const window = await launcher.window();
  await until(async () => (await screen.lightest(window)) > 0.7);

  await startDevServer(port);
  await page.waitFor("//*[contains(@class, 'login-card')]");
  expect(await page.evaluate(() => location.origin)).toBe(origin);
  expect(launcher.running).toBe(true);
});
