import { expect, test } from "vitest";
import { failRequests, openPage, rowsOf, setUpCloud } from "./layer.ts";

const { cloud, admin } = await setUpCloud();

test("a new account signs up, is renamed, signs out and signs in again", async () => {
  const page = await openPage(cloud);
  await page.cloudSignUp(" ada@example.com ", "secret1", "  Ada   King ");
  expect(await page.loadCloudProfile()).toMatchObject({
    email: "ada@example.com",
    display_name: "Ada King",
    is_admin: false,
  });

  const renamed = await page.updateDisplayName(" Countess ");
  expect((await page.currentAccount())?.user_metadata.display_name).toBe("Countess");

  await page.cloudSignOut();
  expect(await page.getCloudSession()).toBeNull();
  expect(await page.loadCloudProfile()).toBeNull();
  await expect(page.updateDisplayName("Nobody")).rejects.toThrow(
    "Sign in to update your display name",
  );

  await page.cloudSignIn(" ada@example.com", "secret1");
  expect(await page.loadCloudProfile()).toEqual({ ...renamed, display_name: "Countess" });
  expect((await page.getCloudSession())?.expires_at).toBeGreaterThan(Date.now() / 1000);
});

test("refusals come in the page's words when it can tell, else in the backend's", async () => {
  const page = await openPage(cloud);
  await expect(page.cloudSignUp("a@example.com", "12345", "")).rejects.toThrow(
    "Password must be at least 6 characters",
  );
  await expect(page.cloudSignUp(cloud.member.email, "123456", "Twin")).rejects.toThrow(/already/i);
  await expect(page.cloudSignIn(cloud.admin.email, "wrong")).rejects.toThrow(
    "Invalid login credentials",
  );
});

test("signing out holds when the cloud cannot be reached", async () => {
  const page = await openPage(cloud, cloud.member);
  using _offline = failRequests(() => true);
  await page.cloudSignOut();
  expect(await page.getCloudSession()).toBeNull();
});

test("a read of an unreachable cloud fails at its first attempt", async () => {
  const page = await openPage(cloud);
  using offline = failRequests(() => true);
  expect(await page.loadCloudProductOrder()).toBeNull();
  await expect(page.listLatestCloudReleases()).rejects.toThrow("fetch failed");
  expect(offline).toHaveBeenCalledTimes(2);
});

test("feedback is stored under the account that sent it, or under none", async () => {
  const member = await openPage(cloud, cloud.member);
  const visitor = await openPage(cloud);
  await member.sendFeedback({ message: " Hello ", name: "  ", launcherVersion: " 1.0 " });
  await visitor.sendFeedback({ message: "A bug", category: "bug", productFocus: "ferrymoth" });
  await expect(member.sendFeedback({ message: " hi " })).rejects.toThrow("Write a short message");
  await expect(member.sendFeedback({ message: "x".repeat(8001) })).rejects.toThrow(
    "Message is too long (8000 character max)",
  );

  expect(await rowsOf(admin, "feedback")).toMatchObject([
    {
      user_id: (await member.currentAccount())?.id,
      email: cloud.member.email,
      name: null,
      category: "general",
      message: "Hello",
      launcher_version: "1.0",
    },
    { user_id: null, email: null, category: "bug", product_focus: "ferrymoth" },
  ]);
});
