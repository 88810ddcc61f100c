import { join } from "node:path";
import { createServer } from "vite";
import { expect, onTestFinished } from "vitest";
import app from "../../config/app.json" with { type: "json" };
import { until } from "../support/screen.ts";
import { test } from "./fixtures.ts";

/** The front end's own development server, on a port of its choosing. Gives its origin. */
async function startDevServer() {
  const server = await createServer({
    configFile: join(import.meta.dirname, "../../ui/vite.config.ts"),
    server: { port: 0, strictPort: false },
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
