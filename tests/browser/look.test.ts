import { join } from "node:path";
import type { Locator } from "playwright-core";
import { expect } from "vitest";
import { type Pc, test } from "../support/browser.ts";
import { openSection } from "../support/settings.ts";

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

  await expect.poll(shown("pictured")).toMatch(/product-icons%5Cpictured\.png(\?revision=\d+)?$/);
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

/** Where an element stands below the one before it, or below its parent's top if it is the first. */
function spaceAbove(element: Locator) {
  return element.evaluate((element) => {
    const above = element.previousElementSibling;
    const edge = above
      ? above.getBoundingClientRect().bottom
      : element.parentElement?.getBoundingClientRect().top;
    return element.getBoundingClientRect().top - (edge ?? Number.NaN);
  });
}

test("each screen keeps the spacing that it sets itself over the general rules, in the smallest window too", async ({
  admin: pc,
}) => {
  const subhead = (text: string) => pc.page.locator(".settings-subhead", { hasText: text });
  const checkbox = (text: string) => pc.page.locator(".settings-toggle", { hasText: text });
  const actionsOf = (button: string) =>
    pc.page.locator(".settings-actions", { has: pc.button(button) });
  const screens: [string, Locator, number][] = [
    ["Home", pc.page.locator(".home-view"), 8],
    ["Account", pc.page.locator(".settings-page .brand-title"), 4],
    ["Account", subhead("Profile"), 0],
    ["Account", actionsOf("Save display name"), 16],
    ["System", actionsOf("Open folder"), 16],
    ["Feedback", actionsOf("Send feedback"), 14],
    ["Release desk", subhead("Publish build"), 0],
    ["Site launcher", subhead("Published builds"), 0],
    // Their screens set nothing of their own, so the general rules stand: the checkbox's margin
    // adds to its column's gap.
    ["Release desk", subhead("Cloud releases"), 12],
    ["Release desk", checkbox("Set as latest version"), 32],
    ["Site launcher", checkbox("Mark as latest"), 32],
  ];

  for (const [width, height] of [
    [1360, 860],
    [960, 640],
  ] as const) {
    await pc.page.setViewportSize({ width, height });
    for (const [screen, element, space] of screens) {
      if (screen === "Home") await pc.go("Home");
      else await openSection(pc, screen);
      expect
        .soft(await spaceAbove(element), `${screen} at ${width}: ${element}`)
        .toBeCloseTo(space);
    }
    expect
      .soft(await styleOf(pc, ".settings-page .brand-title", "font-size"), `${width}`)
      .toBe("29.6px");
  }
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

const palette = [
  "canvas",
  "surface",
  "raised",
  "line",
  "ink",
  "muted",
  "accent",
  "accent-ink",
  "danger",
  "success",
  "hero-glow",
  "cta",
  "cta-ink",
  "rail",
  "shadow",
  "sheen",
].map((name) => `--ol-${name}`);
const themes = ["ink", "quartz", "paper", "stone", "steel"];

/** The palette and the typefaces in force under these attributes of the root; null removes one. */
function tokensUnder(pc: Pc, attributes: Record<string, string | null>) {
  return pc.page.evaluate(
    ({ attributes, names }) => {
      const root = document.documentElement;
      for (const [name, value] of Object.entries(attributes)) {
        if (value === null) root.removeAttribute(name);
        else root.setAttribute(name, value);
      }
      const style = getComputedStyle(root);
      return Object.fromEntries(names.map((name) => [name, style.getPropertyValue(name)]));
    },
    { attributes, names: [...palette, "--font-display", "--font-body"] },
  );
}

test("the themes and skins each set what they are meant to, and no more", async ({ pc }) => {
  const under = (shell: string | null, skin: string | null = null) =>
    tokensUnder(pc, { "data-shell": shell, "data-skin": skin });
  const ink = await under("ink");
  expect(await under(null)).toEqual(ink);
  expect(await under("neon")).toEqual(ink);
  expect(await under("ink", "orlint")).toEqual(ink);

  const byTheme = await Promise.all(themes.map((theme) => under(theme)));
  expect(new Set(byTheme.map((tokens) => tokens["--ol-canvas"])).size).toBe(themes.length);
  for (const tokens of byTheme) {
    expect(tokens).toMatchObject({
      "--ol-danger": ink["--ol-danger"],
      "--ol-success": ink["--ol-success"],
      "--font-display": '"Sora", sans-serif',
      "--font-body": '"Figtree", sans-serif',
    });
  }

  const paper = await under("paper");
  const slateOnPaper = await under("paper", "slate");
  const retuned = ["--ol-accent", "--ol-accent-ink", "--ol-hero-glow", "--ol-cta", "--ol-cta-ink"];
  for (const name of palette) {
    if (retuned.includes(name)) expect(slateOnPaper[name], name).not.toEqual(paper[name]);
    else expect(slateOnPaper[name], name).toEqual(paper[name]);
  }

  for (const skin of ["mint", "amber"]) {
    const worn = await Promise.all(themes.map((theme) => under(theme, skin)));
    for (const tokens of worn) expect(tokens).toEqual(worn[0]);
  }
  expect(await under("steel", "mint")).toMatchObject({
    "--font-display": '"Red Hat Display", sans-serif',
    "--font-body": '"Red Hat Text", sans-serif',
  });
  expect((await under("ink", "amber"))["--ol-danger"]).toBe("#ff6b5a");
});

test("a running product's button has white text in every theme and skin", async ({ pc }) => {
  await pc.page.evaluate(() => {
    const button = document.createElement("button");
    button.className = "btn-primary btn-close-app";
    button.textContent = "Close";
    document.body.append(button);
  });
  for (const shell of themes) {
    for (const skin of ["orlint", "mint", "amber", "slate"]) {
      await tokensUnder(pc, { "data-shell": shell, "data-skin": skin });
      expect(await styleOf(pc, ".btn-close-app", "color"), `${shell} ${skin}`).toBe(
        "rgb(255, 255, 255)",
      );
    }
  }
});

test("one breakpoint, at 1024 pixels, stacks the columns and shrinks the title", async ({
  member: pc,
}) => {
  const columns = async () =>
    (await styleOf(pc, ".home-grid", "grid-template-columns")).split(" ").length;
  for (const [width, count, title] of [
    [1100, 2, "44px"],
    [1025, 2, "44px"],
    [1024, 1, "33.6px"],
    [1000, 1, "33.6px"],
  ] as const) {
    await pc.page.setViewportSize({ width, height: 800 });
    expect(await columns(), `${width}`).toBe(count);
    expect(await styleOf(pc, ".home-view .brand-title", "font-size"), `${width}`).toBe(title);
  }
});

test("the rail marks the view on show, under the pointer too, and keyboard focus is ringed", async ({
  member: pc,
}) => {
  const home = pc.page.locator(".rail-btn[data-active=true]");
  const plain = await styleOf(pc, ".rail-btn[data-active=false]", "background-image");
  await home.hover();
  const selected = await styleOf(pc, ".rail-btn[data-active=true]", "background-image");
  expect(selected).toMatch(/^linear-gradient/);
  expect(selected).not.toEqual(plain);

  const [button, bar] = await home.evaluate((element) => [
    element.getBoundingClientRect().toJSON(),
    (() => {
      const style = getComputedStyle(element, "::before");
      return { width: style.width, height: style.height, left: style.left, top: style.top };
    })(),
  ]);
  expect(bar).toMatchObject({ width: "3px", height: "22px", left: "-10px" });
  expect(Number.parseFloat(bar.top) + 11).toBeCloseTo(button.height / 2 - 1, 0);

  await pc.page.keyboard.press("Tab");
  const focused = pc.page.locator(":focus-visible");
  expect(
    await focused.evaluate((element) => {
      const style = getComputedStyle(element);
      const accent = getComputedStyle(document.documentElement).getPropertyValue("--ol-accent");
      const probe = document.createElement("i");
      probe.style.color = accent;
      document.body.append(probe);
      const colour = getComputedStyle(probe).color;
      probe.remove();
      return [
        style.outlineStyle,
        style.outlineWidth,
        style.outlineOffset,
        style.outlineColor === colour,
      ];
    }),
  ).toEqual(["solid", "2px", "2px", true]);
});
