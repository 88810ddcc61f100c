import { existsSync, mkdirSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import type { Route } from "playwright-core";
import { expect } from "vitest";
import { type Pc, test } from "../support/browser.ts";

const sessionFile = (pc: Pc) => join(pc.native.dataRoot, "cloud_session.json");
const userChip = (pc: Pc) => pc.page.locator(".user-chip span").textContent();
const errorLine = (pc: Pc) => pc.page.locator(".error-text").textContent();

test("a session is handed to the native side, outlasts a restart and ends with the sign-out", async ({
  pc,
  cloud,
}) => {
  await pc.submitSignIn(cloud.admin);
  await pc.expectToast("Signed in as admin");
  expect(JSON.parse(readFileSync(sessionFile(pc), "utf8"))).toMatchObject({
    email: cloud.admin.email,
    accessToken: expect.stringMatching(/.+\..+\..+/),
    refreshToken: expect.any(String),
    expiresAt: expect.any(Number),
  });

  await pc.start();
  expect(await userChip(pc)).toBe(`${cloud.admin.email} · admin`);

  await pc.button("Sign out").click();
  await pc.button("Sign in").waitFor();
  expect(await pc.native.call("get_current_user")).toBeNull();
  expect(existsSync(sessionFile(pc))).toBe(false);
  await pc.start();
  expect(await pc.button("Sign in").isVisible()).toBe(true);
});

test("a sign-out that cannot delete the session says so, and can be tried again", async ({
  member: pc,
}) => {
  rmSync(sessionFile(pc));
  mkdirSync(join(sessionFile(pc), "in the way"), { recursive: true });
  const refusal = await pc.native.call("logout").then(() => "no refusal", String);
  await pc.button("Sign out").click();
  await pc.expectToast(refusal);

  rmSync(sessionFile(pc), { recursive: true });
  await pc.button("Sign out").click();
  await pc.button("Sign in").waitFor();
});

test("a refused visitor keeps what they typed, and can create an account with it", async ({
  pc,
}) => {
  await pc.submitSignIn({ email: "new@example.com", password: "a long secret" });
  expect(await errorLine(pc)).toBe("Invalid login credentials");

  await pc.button("Need an account? Sign up").click();
  expect(await pc.page.locator(".error-text").count()).toBe(0);
  await pc.page.getByLabel("Display name").fill("New Person");
  await pc.button("Create account").click();
  await pc.expectToast("Signed in");
  expect(await userChip(pc)).toBe("new@example.com");
});

test("without the cloud, a start signs the native side out and a sign-in says why it fails", async ({
  member: pc,
  cloud,
}) => {
  await pc.page.route(`${cloud.url}/**`, (route) => route.abort());
  await pc.start();
  expect(await pc.native.call("get_current_user")).toBeNull();

  const request = new Promise<Route>((hold) => pc.page.route(`${cloud.url}/**`, hold));
  await pc.submitSignIn(cloud.member);
  expect(await pc.button("Signing in…").isDisabled()).toBe(true);
  expect(await pc.button("Need an account? Sign up").isDisabled()).toBe(true);
  await (await request).abort();
  expect(await errorLine(pc)).toBe(
    "Cannot reach Orlint cloud. Check your connection and try again.",
  );
});

test("signed out on a product page, the sign-in screens wear the launcher's own look", async ({
  member: pc,
  cloud,
}) => {
  const look = () =>
    pc.page.evaluate(() => ({
      skin: document.documentElement.dataset.skin,
      accent: getComputedStyle(document.documentElement).getPropertyValue("--ol-accent"),
      typeface: getComputedStyle(document.body).fontFamily,
    }));
  const launchers = await look();
  await pc.go("FerryMoth");
  expect(await look()).not.toEqual(launchers);

  await pc.button("Sign out").click();
  await pc.button("Sign in").waitFor();
  expect(await look()).toEqual(launchers);
  await pc.button("Need an account? Sign up").click();
  expect(await look()).toEqual(launchers);
  // The stored view is still the product page.
  await pc.start();
  expect(await look()).toEqual(launchers);

  await pc.signIn(cloud.member);
  await pc.page.getByRole("heading", { level: 1, name: "FerryMoth" }).waitFor();
  expect(await look()).toMatchObject({ skin: "mint" });
});
