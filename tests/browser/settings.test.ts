import { expect } from "vitest";
import { type Pc, test } from "../support/browser.ts";
import { signInAsAdmin } from "../support/cloud.ts";
import {
  errorLine,
  expectError,
  openSection,
  refuseWrites,
  row,
  rowButton,
} from "../support/settings.ts";

const htmlAttribute = (pc: Pc, name: string) => pc.page.locator("html").getAttribute(name);

test("a member sees no studio, and nothing in the library that changes the catalog", async ({
  member: pc,
}) => {
  await openSection(pc, "Library");
  expect(await pc.page.locator(".settings-nav-btn").allTextContents()).toEqual([
    "Appearance",
    "Account",
    "Library",
    "System",
    "Feedback",
  ]);
  expect(await pc.page.locator(".settings-lib-row").count()).toBe(2);
  expect(await pc.page.locator(".settings-card button").count()).toBe(0);
  expect(pc.callsOf("list_releases")).toEqual([]);
});

test("a form lasts while the page is open, and the next visit starts afresh", async ({
  member: pc,
}) => {
  const message = pc.page.getByLabel("Message");
  await openSection(pc, "Feedback");
  await message.fill("Half a thought");
  await openSection(pc, "System");
  await openSection(pc, "Feedback");
  expect(await message.inputValue()).toBe("Half a thought");

  await pc.go("Home");
  await pc.go("Settings");
  expect(await pc.page.locator("[aria-current=page]").allTextContents()).toEqual(["Appearance"]);
  await openSection(pc, "Feedback");
  expect(await message.inputValue()).toBe("");
});

test("a theme is applied at once and kept in both places", async ({ member: pc }) => {
  await pc.go("Settings");
  await pc.page.getByRole("radio", { name: "Warm stone" }).click();
  await pc.expectToast("Warm stone applied");

  const chosen = pc.page.getByRole("radio", { checked: true }).locator("strong");
  expect(await chosen.allTextContents()).toEqual(["Warm stone"]);
  expect(await htmlAttribute(pc, "data-shell")).toBe("stone");
  expect(await pc.stored("orlint.shellTheme")).toBe("stone");
  await expect.poll(() => pc.native.call("get_ui_prefs", {})).toEqual({ shellTheme: "stone" });
});

test("the display name is saved tidied, and a refused one stays as typed", async ({
  member: pc,
  cloud,
}) => {
  const name = pc.page.getByLabel("Display name");
  const save = pc.button("Save display name");
  await openSection(pc, "Account");
  await name.fill(` ${await name.inputValue()} `);
  expect(await save.isDisabled()).toBe(true);

  await name.fill("  A");
  await save.click();
  await expectError(pc, "Display name must be at least 2 characters");
  expect(await name.inputValue()).toBe("  A");

  await name.fill(" Ada   Byron ");
  await save.click();
  await pc.expectToast("Display name saved");
  expect(await errorLine(pc)).toEqual([]);
  expect(await name.inputValue()).toBe("Ada Byron");
  expect(await pc.page.locator(".user-chip span").textContent()).toBe(
    `Ada Byron · ${cloud.member.email}`,
  );
});

test("a tool is uninstalled only once that is confirmed", async ({ member: pc }) => {
  const pills = () => row(pc, "FerryMoth").locator(".settings-pill").allTextContents();
  await pc.native.call("install_product", { productId: "ferrymoth" });
  await openSection(pc, "Library");
  await expect.poll(pills).toEqual(["v0.1.0", "Latest v0.1.0"]);

  pc.desktop.confirmAnswers.push(false);
  await rowButton(pc, "FerryMoth", "Uninstall").click();
  expect(pc.desktop.confirmations).toEqual([
    "Uninstall FerryMoth from this PC? You can install it again later.",
  ]);
  await rowButton(pc, "FerryMoth", "Uninstall").click();
  await pc.expectToast("Uninstalled FerryMoth");
  expect(pc.callsOf("uninstall_product")).toHaveLength(1);
  expect(await pills()).toEqual(["Not installed", "Latest v0.1.0"]);
});

test("System opens the data folder and works its three switches", async ({ member: pc }) => {
  const atLogin = pc.page.getByLabel("Open Orlint when Windows starts");
  pc.desktop.startsAtLogin = true;
  await openSection(pc, "System");
  await pc.button("Open folder").click();
  await expect.poll(() => pc.desktop.openedPaths).toEqual([pc.native.dataRoot]);

  await expect.poll(() => atLogin.isChecked()).toBe(true);
  await atLogin.click();
  await pc.expectToast("Startup launch turned off");
  expect([await atLogin.isChecked(), pc.desktop.startsAtLogin]).toEqual([false, false]);

  expect(await pc.stored("orlint.runAsAdmin")).toBe("1");
  await pc.page.getByText("Launch apps as administrator (UAC)").click();
  await pc.page.getByText("Reduce motion in the launcher UI").click();
  expect(await pc.stored("orlint.runAsAdmin")).toBe("0");
  expect(await pc.stored("orlint.reduceMotion")).toBe("1");
  expect(await htmlAttribute(pc, "data-reduce-motion")).toBe("true");
});

test("feedback arrives in its table, and a refused one stays in the form", async ({
  member: pc,
  cloud,
}) => {
  const message = pc.page.getByLabel("Message");
  const send = pc.button("Send feedback");
  await openSection(pc, "Feedback");
  await message.fill("  hi  ");
  await pc.page.getByText("2/8000 · about the selected app when useful (FerryMoth)").waitFor();
  expect(await send.isDisabled()).toBe(true);

  await pc.page.getByLabel("Category").selectOption("Idea");
  await pc.page.getByLabel("Name (optional)").fill("  ");
  await pc.page.getByLabel("Your reply email").clear();
  await message.fill(" More themes ");
  const allow = await refuseWrites(pc, "/feedback", "Not today");
  await send.click();
  await pc.expectToast("Not today");
  expect(await errorLine(pc)).toEqual(["Not today"]);

  await allow();
  await send.click();
  await pc.expectToast("Thanks — we'll read your message");
  expect(await message.inputValue()).toBe("");
  const { data } = await (await signInAsAdmin(cloud)).from("feedback").select();
  expect(data).toMatchObject([
    {
      category: "idea",
      name: null,
      email: cloud.member.email,
      message: "More themes",
      launcher_version: await pc.native.call("get_app_version", {}),
      product_focus: "ferrymoth",
    },
  ]);
});

test("the settings styles hold in a wide window and in a narrow one", async ({ admin: pc }) => {
  const style = (selector: string, ...names: string[]) =>
    pc.page
      .locator(selector)
      .first()
      .evaluate(
        (element, names) => names.map((name) => getComputedStyle(element).getPropertyValue(name)),
        names,
      );
  const columns = async (selector: string) =>
    (await style(selector, "grid-template-columns"))[0]?.split(" ").length;

  await pc.go("Settings");
  expect(await style(".settings-nav", "position", "max-height")).toEqual(["sticky", "700px"]);
  expect(await columns(".theme-grid")).toBe(5);
  await pc.page.getByRole("radio", { name: "Cool steel" }).click();

  await openSection(pc, "System");
  const rows = pc.page.locator(".settings-toggle-row");
  const borders = rows.evaluateAll((all) => all.map((row) => getComputedStyle(row).borderTopStyle));
  expect(await borders).toEqual(["none", "solid", "solid"]);

  await openSection(pc, "Library");
  const firstMoveUp = ".reorder-btn:disabled";
  const untouched = await style(firstMoveUp, "opacity", "border-color", "color");
  await pc.button("Move FerryMoth up").hover({ force: true });
  expect(await style(firstMoveUp, "opacity", "border-color", "color")).toEqual(untouched);
  expect(untouched[0]).toBe("0.35");

  // The selected preset keeps its own colour under the pointer, whatever the shell theme.
  await openSection(pc, "New program");
  const mint = pc.button("Mint");
  await mint.click();
  await mint.hover();
  expect(await style("[data-accent=mint]", "border-top-color")).toEqual(["rgb(112, 181, 155)"]);

  await pc.page.setViewportSize({ width: 960, height: 640 });
  expect(await style(".settings-nav", "position", "flex-direction", "flex-wrap")).toEqual([
    "static",
    "row",
    "wrap",
  ]);
  expect(await columns(".settings-layout")).toBe(1);
  await openSection(pc, "Appearance");
  expect(await columns(".theme-grid")).toBe(1);
});
