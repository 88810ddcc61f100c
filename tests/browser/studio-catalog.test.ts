import { readFileSync } from "node:fs";
import { join } from "node:path";
import { expect } from "vitest";
import { type Pc, test } from "../support/browser.ts";
import { signInAsAdmin } from "../support/cloud.ts";
import {
  chooseFile,
  expectError,
  localProduct,
  localProducts,
  openSection,
  refuseWrites,
  rowButton,
  tempFile,
} from "../support/settings.ts";

const localIcon = (pc: Pc, id: string) =>
  readFileSync(join(pc.native.dataRoot, "product-icons", `${id}.png`));
const localOrder = async (pc: Pc) => (await localProducts(pc)).map(({ id }) => id);
const activeChips = (pc: Pc) => pc.page.locator(".accent-chip[data-active=true]").allTextContents();

async function plainPng(pc: Pc, colour: string): Promise<Buffer> {
  const bytes = await pc.page.evaluate(async (fillStyle) => {
    const canvas = new OffscreenCanvas(8, 8);
    Object.assign(canvas.getContext("2d") ?? {}, { fillStyle });
    canvas.getContext("2d")?.fillRect(0, 0, 8, 8);
    return [...new Uint8Array(await (await canvas.convertToBlob()).arrayBuffer())];
  }, colour);
  return Buffer.from(bytes);
}

async function nameProgram(pc: Pc, id: string, name: string) {
  await openSection(pc, "New program");
  await pc.page.getByLabel("Id (slug)").fill(id);
  await pc.page.getByLabel("Display name").fill(name);
}

test("a program is added, edited, moved and removed, and a member receives the changes", async ({
  admin,
  member,
  cloud,
}) => {
  async function atMembersNextStart() {
    await member.start();
    return localProduct(member, "sun-dial");
  }

  const yellow = await plainPng(admin, "gold");
  await nameProgram(admin, " Sun-Dial ", " Sun Dial ");
  await admin.page.getByLabel("Tagline").fill(" ");
  await chooseFile(admin, "Choose .png", "sun.png", yellow);
  await admin.expectToast("Accent set to amber from icon");
  await admin.page.getByText("Matched from icon → amber").waitFor();
  await admin.button("Add program").click();
  await admin.expectToast("Added Sun Dial to catalog");
  expect(await admin.page.getByLabel("Id (slug)").inputValue()).toBe("");
  expect(await activeChips(admin)).toEqual(["Slate"]);
  expect(await atMembersNextStart()).toMatchObject({
    name: "Sun Dial",
    tagline: "Sun Dial — added in Orlint",
    accent: "amber",
  });
  expect(localIcon(member, "sun-dial")).toEqual(yellow);

  await openSection(admin, "Release desk");
  expect(await admin.page.getByLabel("Product").inputValue()).toBe("sun-dial");
  await admin.page.getByLabel("Tagline").fill("Tells the time");
  await admin.page.getByLabel("Description").fill("In fair weather.");
  await admin.page.getByLabel("Custom accent color").fill("#aabbcc");
  expect(await activeChips(admin)).toEqual(["Custom"]);
  await admin.button("Save copy & accent").click();
  await admin.expectToast("Saved — accent #aabbcc");
  const green = await plainPng(admin, "green");
  admin.desktop.filePicks.push(await tempFile("moss.png", green));
  await admin.button("Change icon").click();
  await admin.expectToast("Icon updated for Sun Dial (synced to all PCs)");
  expect(await atMembersNextStart()).toMatchObject({
    tagline: "Tells the time",
    description: "In fair weather.",
    accent: "#aabbcc",
  });
  expect(localIcon(member, "sun-dial")).toEqual(green);

  await openSection(admin, "Library");
  expect(await admin.button("Move FerryMoth up").isDisabled()).toBe(true);
  expect(await admin.button("Move Sun Dial down").isDisabled()).toBe(true);
  await admin.button("Move Sun Dial up").click();
  await admin.expectToast("Order saved for everyone");
  await member.start();
  expect(await localOrder(member)).toEqual(["ferrymoth", "sun-dial", "cindermeter"]);

  const allow = await refuseWrites(admin, "/products", "Not today");
  await rowButton(admin, "Sun Dial", "Remove").click();
  await expectError(admin, "Not today");
  expect(await localOrder(admin)).toContain("sun-dial");
  await allow();
  await rowButton(admin, "Sun Dial", "Remove").click();
  await admin.expectToast("Removed Sun Dial");
  expect(await localOrder(admin)).toEqual(["ferrymoth", "cindermeter"]);
  const rows = await (await signInAsAdmin(cloud)).from("products").select().eq("id", "sun-dial");
  expect(rows.data).toEqual([]);
  await openSection(admin, "Release desk");
  await admin.page.getByRole("heading", { name: "Cloud releases — FerryMoth" }).waitFor();
});

test("a refused program, and a file that is no image, leave the form as it was", async ({
  admin: pc,
}) => {
  await nameProgram(pc, "settings", " ");
  expect(await pc.button("Add program").isDisabled()).toBe(true);
  await pc.page.getByLabel("Display name").fill("Settings Tool");

  await chooseFile(pc, "Choose .png", "sun.png", await plainPng(pc, "gold"));
  await pc.expectToast("Accent set to amber from icon");
  await pc.button("Mint").click();
  await pc.page.getByText("Choose a PNG to auto-pick from its main color").waitFor();
  await chooseFile(pc, "Choose .png", "notes.png", "not an image");
  await pc.expectToast("Icon selected — could not read colors, pick accent manually");

  await pc.button("Add program").click();
  await expectError(pc, "That id is reserved");
  expect(await pc.page.getByLabel("Display name").inputValue()).toBe("Settings Tool");
  expect(await activeChips(pc)).toEqual(["Mint"]);
  expect(await pc.page.getByText("notes.png").count()).toBe(1);
  expect(await pc.button("Add program").isEnabled()).toBe(true);
});

test("no program can take the id of the launcher's own builds", async ({ admin: pc }) => {
  await nameProgram(pc, "Orlint-Launcher", "Impostor");
  await pc.button("Add program").click();
  await expectError(pc, "That id is reserved");
  expect(await localOrder(pc)).not.toContain("orlint-launcher");
});

test("Publish catalog sends what only this PC has: copy, icons and order", async ({
  admin,
  member,
  cloud,
}) => {
  const draft = { id: "draft", name: "Draft", tagline: "Soon", description: "", accent: "mint" };
  await admin.native.call("create_product", draft);
  await admin.start();
  await openSection(admin, "Release desk");
  await admin.button("Publish catalog").click();
  await admin.expectToast("Published 3 apps, 2 icons");

  await member.start();
  const copyOf = async (pc: Pc) =>
    (await localProducts(pc)).map(({ iconPath, iconUrl, changelog, ...copy }) => copy);
  expect(await copyOf(member)).toEqual(await copyOf(admin));
  const builtInIcon = join(import.meta.dirname, "../../ui/public/products/ferrymoth.png");
  expect(localIcon(member, "ferrymoth").equals(readFileSync(builtInIcon))).toBe(true);

  // After a sync the icons are files of the data root, and are published from there.
  await admin.start();
  await openSection(admin, "Release desk");
  await admin.button("Publish catalog").click();
  await admin.expectToast("Published 3 apps, 2 icons");
  await (await signInAsAdmin(cloud)).from("products").delete().eq("id", "draft").throwOnError();
});
