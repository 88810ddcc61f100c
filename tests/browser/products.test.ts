import { readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import type { Route } from "playwright-core";
import { expect } from "vitest";
import type { ProductStatus } from "../../ui/src/native/types.ts";
import { type Pc, test } from "../support/browser.ts";
import { publishAsAdmin, sampleBuild, signInAsAdmin } from "../support/cloud.ts";

const metaLine = (pc: Pc) => pc.page.locator(".cta-row .meta-line").textContent();
const statusOf = (pc: Pc, productId: string) =>
  pc.native.call<ProductStatus>("get_product_status", { productId });

async function press(pc: Pc, button: string, toast: string | RegExp) {
  await pc.button(button).click();
  await pc.expectToast(toast);
}

/** Records every width that the progress bar takes from now on. */
function recordBar(pc: Pc) {
  return pc.page.evaluateHandle(() => {
    const widths: number[] = [];
    new MutationObserver(() => {
      const fill = document.querySelector<HTMLElement>(".progress-fill");
      if (fill) widths.push(Number.parseInt(fill.style.width, 10));
    }).observe(document.body, { subtree: true, childList: true, attributeFilter: ["style"] });
    return widths;
  });
}

test("a product is installed, launched, closed and updated", async ({ member: pc, cloud }) => {
  const publish = (version: string, bytes: Buffer) =>
    publishAsAdmin(cloud, {
      productId: "ferrymoth",
      version,
      bytes,
      changelogNotes: [`New in ${version}`],
    });
  await publish("1.0", sampleBuild("x".repeat(4_000_000)));
  await pc.page.locator(".home-card", { hasText: "FerryMoth" }).click();

  const bar = await recordBar(pc);
  await press(pc, "Install", "Installed");
  const copying = (await bar.jsonValue()).filter((width) => width >= 10 && width <= 90);
  expect(new Set(copying).size).toBeGreaterThan(1);
  expect(copying).toEqual(copying.toSorted((a, b) => a - b));
  expect(await pc.page.getByRole("progressbar").count()).toBe(0);
  expect(await metaLine(pc)).toBe("Installed v1.0");

  await press(pc, "Launch", "Launched (admin)");
  await press(pc, "Close", "Closed");
  expect((await statusOf(pc, "ferrymoth")).running).toBe(false);

  await pc.store("orlint.runAsAdmin", "0");
  await press(pc, "Launch", "Launched");
  expect(pc.callsOf("launch_product").map((args) => args.runAsAdmin)).toEqual([true, false]);
  await pc.page.getByTitle("FerryMoth — Running").waitFor();
  await pc.go("Home");
  await press(pc, "Close", "Closed");
  expect(await pc.stored("orlint.selectedView")).toBe("home");

  const update = sampleBuild("1.1");
  await publish("1.1", update);
  await pc.start();
  await pc.go("FerryMoth");
  expect(await metaLine(pc)).toBe("Installed v1.0 · Update to v1.1");
  await press(pc, "Update", "Updated");
  const { installed } = await statusOf(pc, "ferrymoth");
  expect(readFileSync(installed?.path ?? "").equals(update)).toBe(true);

  await pc.page.getByRole("tab", { name: "Changelog" }).click();
  expect(await pc.page.locator(".changelog-item").first().textContent()).toMatch(
    /^v1\.1.*New in 1\.1$/,
  );
});

test("when the download fails the cached build is installed; with none, the failure shows", async ({
  member: pc,
  cloud,
}) => {
  const admin = await signInAsAdmin(cloud);
  await admin.storage.from("releases").remove(["cindermeter/0.1.0/cindermeter.exe"]);
  await pc.go("CinderMeter");
  await press(pc, "Install", "Installed");
  expect(await metaLine(pc)).toBe("Installed v0.1.0");

  // The manifest stays, so the fallback is tried and fails: its own failure is not the one shown.
  await pc.native.call("uninstall_product", { productId: "cindermeter" });
  rmSync(join(pc.native.dataRoot, "releases/cindermeter/0.1.0/cindermeter.exe"));
  await press(pc, "Install", /^Download failed: /);
  expect(pc.callsOf("install_product")).toHaveLength(2);

  await admin.from("releases").delete().eq("product_id", "cindermeter").throwOnError();
  await press(
    pc,
    "Install",
    "No cloud build found for this app. An admin needs to publish a release first.",
  );
});

test("while an action runs, no product page starts another", async ({ member: pc }) => {
  const lookUp = new Promise<Route>((hold) =>
    pc.page.route("**/rest/v1/releases*", hold, { times: 1 }),
  );
  await pc.go("FerryMoth");
  await pc.button("Install").click();
  await pc.go("CinderMeter");
  expect(await pc.button("Working…").isDisabled()).toBe(true);

  await (await lookUp).continue();
  await pc.expectToast("Installed");
  expect(pc.callsOf("install_product")).toEqual([{ productId: "ferrymoth" }]);
});

test("the rail keeps the product tab; a Home card opens the overview", async ({ member: pc }) => {
  const selectedTab = () => pc.page.getByRole("tab", { selected: true }).textContent();
  await pc.go("FerryMoth");
  await pc.page.getByRole("tab", { name: "Changelog" }).click();
  await pc.go("CinderMeter");
  expect(await selectedTab()).toBe("Changelog");

  await pc.go("Home");
  await pc.page.locator(".home-card").first().click();
  expect(await selectedTab()).toBe("Overview");
});

test("statuses are not polled while the window is hidden, and once as it comes back", async ({
  member: pc,
}) => {
  await pc.page.clock.install();
  await pc.start();
  await pc.page.clock.pauseAt(Date.now() + 600_000);

  /** Counts the polls so far. Calls keep their order, so none is still on its way. */
  const polls = async () => {
    await pc.page.evaluate(() => window.orlintHost.invoke("get_app_version", {}));
    return pc.callsOf("get_all_statuses").length;
  };
  const announceTwice = (value: DocumentVisibilityState) =>
    pc.page.evaluate((value) => {
      Object.defineProperty(document, "visibilityState", { value, configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
      document.dispatchEvent(new Event("visibilitychange"));
    }, value);

  const before = await polls();
  await announceTwice("hidden");
  await pc.page.clock.runFor(10_000);
  expect(await polls()).toBe(before);
  await announceTwice("visible");
  expect(await polls()).toBe(before + 1);
});
