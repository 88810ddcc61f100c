import { join } from "node:path";
import { expect } from "vitest";
import { type Pc, test } from "../support/browser.ts";

function styleOf(pc: Pc, selector: string, property: string) {
  return pc.page
    .locator(selector)
    .first()
    .evaluate((element, name) => getComputedStyle(element).getPropertyValue(name), property);
}

function createProduct(pc: Pc, id: string, fields: object = {}) {
  return pc.native.call("create_product", {
    id,
    name: id,
    tagline: "",
    description: "",
    accent: "slate",
    ...fields,
  });
}

test("a product page wears its product's accent, and Home takes it off again", async ({
  admin: pc,
}) => {
  await createProduct(pc, "custom", { accent: "#abc" });
  await pc.start();
  const look = async () => ({
    skin: await pc.page.locator("html").getAttribute("data-skin"),
    cta: await styleOf(pc, "html", "--ol-cta"),
    typeface: await styleOf(pc, "body", "font-family"),
  });
  const home = await look();
  expect(home.skin).toBe("orlint");

  await pc.go("FerryMoth");
  expect(await look()).toMatchObject({ skin: "mint", typeface: '"Red Hat Text", sans-serif' });
  expect(
    await pc.page.evaluate(async () => (await document.fonts.load('1em "Red Hat Text"')).length),
  ).toBe(1);
  await pc.go("custom");
  expect(await look()).toMatchObject({ skin: "custom", cta: "#aabbcc" });
  expect(await styleOf(pc, ".btn-primary", "color")).toBe("rgb(20, 18, 15)");
  await pc.go("Home");
  expect(await look()).toEqual(home);
});

test("an icon comes from the data root, and gives way to the app mark when it is no image", async ({
  admin: pc,
}) => {
  await createProduct(pc, "pictured", {
    iconSourcePath: join(import.meta.dirname, "../../ui/public/orlint.png"),
  });
  await createProduct(pc, "garbled", { iconSourcePath: import.meta.filename });
  const shown = (name: string) => () =>
    pc
      .button(name)
      .locator("img")
      .evaluate((image: HTMLImageElement) => image.naturalWidth > 0 && image.currentSrc);

  await expect.poll(shown("pictured")).toMatch(/product-icons%5Cpictured\.png$/);
  await expect.poll(shown("garbled")).toMatch(/\/orlint\.png$/);
});

test("in the smallest window, everything of a long catalog is within reach", async ({
  admin: pc,
}) => {
  for (let count = 1; count <= 12; count++) await createProduct(pc, `tool-${count}`);
  await pc.page.setViewportSize({ width: 960, height: 640 });
  await pc.start();

  // A user's wheel, unlike a script, cannot move a box whose overflow is hidden.
  for (const [area, last] of [
    [".rail", ".rail-btn"],
    [".home-stage", ".home-card"],
  ] as const) {
    await pc.page.locator(area).hover();
    await pc.page.mouse.wheel(0, 5000);
    const bottom = () =>
      pc.page
        .locator(last)
        .last()
        .evaluate((element) => element.getBoundingClientRect().bottom);
    await expect.poll(bottom).toBeLessThan(640);
  }

  await pc.go("FerryMoth");
  const panel = await pc.page.getByRole("tabpanel").boundingBox();
  expect(panel?.height).toBeGreaterThan(200);
  expect(panel?.y).toBeLessThan(400);
});

test("the stored preference and the system's each switch motion off", async ({ member: pc }) => {
  const moves = async () => (await styleOf(pc, ".home-card", "transition-property")) !== "none";
  expect(await moves()).toBe(true);

  await pc.page.emulateMedia({ reducedMotion: "reduce" });
  expect(await moves()).toBe(false);

  await pc.page.emulateMedia({ reducedMotion: "no-preference" });
  await pc.store("orlint.reduceMotion", "1");
  await pc.start();
  expect(await moves()).toBe(false);
});
