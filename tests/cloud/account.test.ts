import { expect, test } from "vitest";
import { signIn } from "../support/cloud.ts";
import { answerRequests, failRequests, openPage, rowsOf, setUpCloud } from "./layer.ts";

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

test("a name is measured in characters as the cloud counts them, not in UTF-16 units", async () => {
  const page = await openPage(cloud, cloud.member);
  const friends = await signIn(cloud, cloud.member);
  for (const name of ["🦊".repeat(17), "🦊".repeat(32)]) {
    expect((await page.updateDisplayName(name)).display_name).toBe(name);
    expect(await rowsOf(friends, "roamnest_profiles")).toMatchObject([{ display_name: name }]);
  }
  await expect(page.updateDisplayName("🦊".repeat(33))).rejects.toThrow(
    "Display name must be 32 characters or fewer",
  );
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

test("a sign-up that awaits confirmation says so, and writes nothing more", async () => {
  const page = await openPage(cloud);
  const user = { id: crypto.randomUUID(), aud: "authenticated", email: "wait@example.com" };
  using requests = answerRequests(
    () => true,
    async () => Response.json(user),
  );
  await expect(page.cloudSignUp("wait@example.com", "secret1", "Wait")).rejects.toThrow(
    "Account created — confirm your email if required, then sign in.",
  );
  expect(requests.mock.calls.map(([url]) => new URL(String(url)).pathname)).toEqual([
    "/auth/v1/signup",
  ]);
  expect(await page.getCloudSession()).toBeNull();
});

test("an account that has no profile row is a member under its own address", async () => {
  const page = await openPage(cloud, cloud.member);
  const account = await page.currentAccount();
  using _noRow = answerRequests(
    (method, url) => method === "GET" && url.includes("/rest/v1/profiles"),
    async () => Response.json([]),
  );
  expect(await page.loadCloudProfile()).toEqual({
    id: account?.id,
    email: cloud.member.email,
    display_name: null,
    is_admin: false,
  });
});

test("signing out on one PC leaves the account signed in on another", async () => {
  const first = await openPage(cloud, cloud.member);
  const second = await openPage(cloud, cloud.member);
  const ended = await first.getCloudSession();
  await first.cloudSignOut();
  expect(await first.getCloudSession()).toBeNull();
  // The session that the first PC held is over at the cloud too, not only forgotten.
  const reuse = await first.cloudClient.auth.refreshSession({
    refresh_token: `${ended?.refresh_token}`,
  });
  expect(reuse.error?.code).toBe("refresh_token_not_found");

  const { data, error } = await second.cloudClient.auth.refreshSession();
  expect(error).toBeNull();
  expect(data.session?.user.email).toBe(cloud.member.email);
  expect(await second.loadCloudProfile()).toMatchObject({ email: cloud.member.email });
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
  // Characters are counted as the cloud counts them, so 8000 emoji are a message of 8000.
  await visitor.sendFeedback({ message: "🦊".repeat(8000) });
  await expect(member.sendFeedback({ message: " hi " })).rejects.toThrow("Write a short message");
  await expect(member.sendFeedback({ message: "x".repeat(8001) })).rejects.toThrow(
    "Message is too long (8000 character max)",
  );
  await expect(member.sendFeedback({ message: "Hello", name: "🦊".repeat(101) })).rejects.toThrow(
    "Name is too long (100 character max)",
  );
  await expect(
    member.sendFeedback({ message: "Hello", email: `${"e".repeat(309)}@example.com` }),
  ).rejects.toThrow("Reply email is too long (320 character max)");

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
    { user_id: null, message: "🦊".repeat(8000) },
  ]);
});
