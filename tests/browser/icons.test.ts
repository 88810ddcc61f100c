import type { Locator } from "playwright-core";
import { expect } from "vitest";
import { type Pc, test } from "../support/browser.ts";
import { openSection, tempFile } from "../support/settings.ts";

const productId = "cindermeter";
const name = "CinderMeter";

/** A PNG of one colour. */
async function plainPng(pc: Pc, colour: string): Promise<string> {
  const bytes = await pc.page.evaluate(async (fillStyle) => {
    const canvas = new OffscreenCanvas(8, 8);
    const context = canvas.getContext("2d");
    if (context) {
      context.fillStyle = fillStyle;
      context.fillRect(0, 0, 8, 8);
    }
    return [...new Uint8Array(await (await canvas.convertToBlob()).arrayBuffer())];
  }, colour);
  return tempFile(`${colour}.png`, Buffer.from(bytes));
}

/** Which of red, green and blue is strongest in the middle of an image, as the screen shows it. */
async function colourShown(image: Locator): Promise<string> {
  const shot = (await image.screenshot()).toString("base64");
  return image.page().evaluate(async (shot) => {
    const bytes = Uint8Array.from(atob(shot), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext("2d");
    context?.drawImage(bitmap, 0, 0);
    const middle = context?.getImageData(bitmap.width >> 1, bitmap.height >> 1, 1, 1).data ?? [];
    const [r = 0, g = 0, b = 0] = middle;
    return r > g && r > b ? "red" : g > r && g > b ? "green" : b > r && b > g ? "blue" : "other";
  }, shot);
}

/** The images of the product that the view on show holds, by where they stand. */
function iconsOnShow(pc: Pc) {
  const { page } = pc;
  return {
    rail: page.locator(".rail").getByRole("button", { name, exact: true }).locator("img"),
    "home card": page.locator(".home-card", { hasText: name }).locator("img"),
    "product mark": page.locator(".brand-mark img"),
    "product tile": page.locator(".hero-tile img"),
    "library row": page.locator(".settings-lib-row", { hasText: name }).locator("img"),
    storefront: page.locator(".storefront-icon"),
  };
}

/** Expects the colour in every place of the views that shows the product's icon. */
async function expectIconsEverywhere(pc: Pc, colour: string) {
  const seen = async () => {
    const icons = iconsOnShow(pc);
    const shown: Record<string, string> = {};
    for (const [place, image] of Object.entries(icons)) {
      if (await image.isVisible()) shown[place] = await colourShown(image);
    }
    return shown;
  };
  const everywhere = (places: string[]) => Object.fromEntries(places.map((at) => [at, colour]));

  await openSection(pc, "Release desk");
  await pc.page.getByLabel("Product").selectOption(productId);
  await expect.poll(seen).toEqual(everywhere(["rail", "storefront"]));
  await openSection(pc, "Library");
  await expect.poll(seen).toEqual(everywhere(["rail", "library row"]));
  await pc.go(name);
  await expect.poll(seen).toEqual(everywhere(["rail", "product mark", "product tile"]));
  await pc.go("Home");
  await expect.poll(seen).toEqual(everywhere(["rail", "home card"]));
}

async function changeIcon(pc: Pc, colour: string) {
  await openSection(pc, "Release desk");
  await pc.page.getByLabel("Product").selectOption(productId);
  pc.desktop.filePicks.push(await plainPng(pc, colour));
  await pc.button("Change icon").click();
  await pc.expectToast(`Icon updated for ${name} (synced to all PCs)`);
}

test("a changed icon shows at once in every place, on this PC and on another after its sync", async ({
  admin,
  member,
  cloud,
}) => {
  await changeIcon(admin, "red");
  await expectIconsEverywhere(admin, "red");
  await member.button("Sign out").click();
  await member.signIn(cloud.member);
  const memberRail = iconsOnShow(member).rail;
  await expect.poll(() => colourShown(memberRail)).toBe("red");

  await changeIcon(admin, "lime");
  await expectIconsEverywhere(admin, "green");
  await member.button("Sign out").click();
  await member.signIn(cloud.member);
  await expect.poll(() => colourShown(memberRail)).toBe("green");
});

test("after a reset, the icons shown are those fetched anew", async ({ admin: pc }) => {
  await changeIcon(pc, "red");
  // The start's sync takes in the cloud's new address of the icon, and so keeps the local file.
  await pc.start();
  // An icon of this PC alone, which the reset takes away.
  const iconSourcePath = await plainPng(pc, "blue");
  await pc.native.call("set_product_icon", { productId, iconSourcePath });
  await pc.start();
  await expectIconsEverywhere(pc, "blue");

  await openSection(pc, "Danger zone");
  await pc.button("Reset local data").click();
  await pc.expectToast("Local data reset");
  await expectIconsEverywhere(pc, "red");
});
