/** Working the settings page of a PC. */
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { expect, onTestFinished } from "vitest";
import type { Catalog } from "../../ui/src/native/types.ts";
import type { Pc } from "./pc.ts";

/** Shows a section. A settings page that is already open stays open, with all that it holds. */
export async function openSection(pc: Pc, label: string): Promise<void> {
  await pc.go("Settings");
  await pc.button(label).click();
  await pc.page.getByRole("heading", { level: 2, name: label }).waitFor();
}

export const errorLine = (pc: Pc) =>
  pc.page.locator(".settings-page > .error-text").allTextContents();

export const expectError = (pc: Pc, text: unknown) =>
  expect.poll(() => errorLine(pc)).toEqual([text]);

/** The library row, or the row of a list of builds, that holds the text. */
export const row = (pc: Pc, text: string) =>
  pc.page.locator(".settings-lib-row, .release-row", { hasText: text }).first();

export const rowButton = (pc: Pc, text: string, name: string) =>
  row(pc, text).getByRole("button", { name, exact: true });

/** Each listed build as one line, without its size: "v1.0 tool.exe · latest". */
export async function listedBuilds(pc: Pc): Promise<string[]> {
  const rows = await pc.page.locator(".release-row-text").allInnerTexts();
  return rows.map((text) =>
    text
      .split("\n", 2)
      .join(" ")
      .replace(/ · [\d.]+ MB/, ""),
  );
}

/** Writes a file that lasts as long as the test, and answers its path. */
export async function tempFile(name: string, content: string | Buffer): Promise<string> {
  const folder = await mkdtemp(join(tmpdir(), "orlint-file-"));
  onTestFinished(() => rm(folder, { recursive: true, force: true }));
  await writeFile(join(folder, name), content);
  return join(folder, name);
}

/** Picks a new file in the dialog that a field's button opens, and answers its path. */
export async function chooseFile(pc: Pc, button: string, name: string, content: string | Buffer) {
  const path = await tempFile(name, content);
  pc.desktop.filePicks.push(path);
  await pc.button(button).click();
  await pc.page.locator(".control-row").getByText(name, { exact: true }).waitFor();
  return path;
}

/** Makes the cloud refuse what the PC writes under a path, until the answered function is called. */
export async function refuseWrites(pc: Pc, path: string, message: string) {
  const matches = (url: URL) => url.pathname.includes(path);
  await pc.page.route(matches, (route) =>
    route.request().method() === "GET"
      ? route.continue()
      : route.fulfill({ status: 403, json: { message } }),
  );
  return () => pc.page.unroute(matches);
}

/** The products of the PC's own catalog, as its native side has them. */
export async function localProducts(pc: Pc) {
  return ((await pc.native.call("get_catalog", {})) as Catalog).products;
}

export async function localProduct(pc: Pc, id: string) {
  return (await localProducts(pc)).find((product) => product.id === id);
}
