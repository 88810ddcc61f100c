/** The rules must hold against any caller, so these tests go past the page's routines. */
import type { SupabaseClient } from "@supabase/supabase-js";
import { describe, expect, test } from "vitest";
import { connect, signIn } from "../support/cloud.ts";
import { download, rowsOf, setUpCloud } from "./layer.ts";

const { cloud, admin } = await setUpCloud();
const member = await signIn(cloud, cloud.member);
const visitor = connect(cloud);

const [{ id: adminId }] = await rowsOf(admin, "profiles");
const [{ id: memberId }] = await rowsOf(member, "profiles");
const [{ id: releaseId, ...release }] = await rowsOf(admin, "releases");
await member.from("feedback").insert({ message: "Hello", user_id: memberId }).throwOnError();

const bucket = (client: SupabaseClient) => client.storage.from("releases");

async function everything() {
  return {
    tables: await Promise.all(
      ["products", "releases", "feedback", "profiles"].map((table) => rowsOf(admin, table)),
    ),
    member: await rowsOf(member, "profiles"),
    objects: (await bucket(admin).list()).data?.map(({ name }) => name),
    build: await download(release.download_url),
  };
}

type Action = (client: SupabaseClient) => PromiseLike<{ error: { message: string } | null }>;

const insert =
  (table: string, row: object): Action =>
  (client) =>
    client.from(table).insert(row);
const update =
  (table: string, id: string, change: object): Action =>
  (client) =>
    client.from(table).update(change).eq("id", id);
const remove =
  (table: string): Action =>
  (client) =>
    client.from(table).delete().not("id", "is", null);

const forbidden: Record<string, Action> = {
  "add a product": insert("products", { id: "x", name: "X" }),
  "edit a product": update("products", "ferrymoth", { name: "X" }),
  "reorder products": (c) => c.from("products").upsert({ id: "ferrymoth", name: "X" }),
  "delete products": remove("products"),
  "add a release": insert("releases", { ...release, version: "9", is_latest: false }),
  "redirect a release": update("releases", releaseId, { download_url: "https://example.com/x" }),
  "delete releases": remove("releases"),
  "upload an object": (c) => bucket(c).upload("x.exe", "x"),
  "overwrite a build": (c) => bucket(c).upload(release.storage_path, "x", { upsert: true }),
  "replace a build": (c) => bucket(c).update(release.storage_path, "x"),
  "become an administrator": update("profiles", memberId, { is_admin: true }),
  "change a profile's e-mail": update("profiles", memberId, { email: cloud.admin.email }),
  "write an administrator's profile": (c) =>
    c.from("profiles").upsert({ id: memberId, is_admin: true }),
  "rename another's profile": update("profiles", adminId, { display_name: "Mine" }),
  "delete profiles": remove("profiles"),
  "add a friends profile": insert("roamnest_profiles", { user_id: adminId }),
  "send feedback as another": insert("feedback", { message: "Forged", user_id: adminId }),
  "edit feedback": (c) => c.from("feedback").update({ message: "X" }).eq("user_id", memberId),
  "delete feedback": remove("feedback"),
};

describe.each([
  ["a member", member, [memberId]],
  ["a visitor", visitor, []],
])("%s", (_who, client, visibleProfiles) => {
  test.each(Object.entries(forbidden))("cannot %s", async (_what, action) => {
    const before = await everything();
    const { error } = await action(client);
    expect(error?.message).toMatch(/Admin access|Not allowed|your own|row-level security/);
    expect(await everything()).toEqual(before);
  });

  // The storage service may answer these as if there had been nothing to act on.
  test("cannot remove or move a build, nor empty or close the bucket", async () => {
    const before = await everything();
    await bucket(client).remove([release.storage_path]);
    await bucket(client).move(release.storage_path, "moved.exe");
    await client.storage.emptyBucket("releases");
    await client.storage.updateBucket("releases", { public: false });
    expect(await everything()).toEqual(before);
  });

  test("reads the catalog, but no feedback and nobody else's profile", async () => {
    expect(await rowsOf(client, "products")).toHaveLength(2);
    expect(await rowsOf(client, "releases")).toHaveLength(2);
    expect(await rowsOf(client, "feedback")).toEqual([]);
    expect((await rowsOf(client, "profiles")).map(({ id }) => id)).toEqual(visibleProfiles);
  });
});

test("sign-up metadata gives a name and no rights", async () => {
  const client = connect(cloud);
  const data = { display_name: "Eve", is_admin: true, role: "service_role" };
  await client.auth.signUp({ email: "eve@example.com", password: "secret1", options: { data } });
  await client.auth.updateUser({ data });

  expect(await rowsOf(client, "profiles")).toMatchObject([
    { display_name: "Eve", is_admin: false },
  ]);
  expect((await remove("products")(client)).error).not.toBeNull();
});

test("a request without the key is refused", async () => {
  const response = await fetch(`${cloud.url}/rest/v1/feedback`);
  expect(response.status).toBe(401);
});

test("requests in flight together keep their own rights", async () => {
  const callers = Array.from({ length: 20 }, () => [admin, member, visitor]).flat();
  const answers = await Promise.all(callers.map((client) => rowsOf(client, "feedback")));
  expect(answers.map((rows) => rows.length)).toEqual(callers.map((c) => (c === admin ? 1 : 0)));
});

test.each([
  ["a version twice", { is_latest: false }],
  ["two latest builds", { version: "9" }],
])("not even an administrator gives a product %s", async (_what, change) => {
  const { error } = await admin.from("releases").insert({ ...release, ...change });
  expect(error?.message).toMatch(/duplicate key/);
});

test.each(["auth/v1/token", "rest/v1/products", "storage/v1/object/releases/x"])(
  "a page of another origin may call %s",
  async (path) => {
    const url = `${cloud.url}/${path}`;
    const origin = { Origin: "app://localhost" };
    const preflight = await fetch(url, {
      method: "OPTIONS",
      headers: {
        ...origin,
        "Access-Control-Request-Method": "POST",
        "Access-Control-Request-Headers": "apikey,authorization",
      },
    });
    expect(preflight.ok).toBe(true);
    expect(preflight.headers.get("Access-Control-Allow-Headers")).toBe("apikey,authorization");

    const refusal = await fetch(url, {
      method: "POST",
      headers: { ...origin, apikey: cloud.anonKey },
    });
    expect(refusal.headers.get("Access-Control-Allow-Origin")).toBe("*");
  },
);

test.each([
  ["profiles", "id"],
  ["roamnest_profiles", "user_id"],
])("a display name in %s is none or 2 to 32 characters, whoever writes it", async (table, key) => {
  const rename = (display_name: string | null) =>
    member.from(table).update({ display_name }).eq(key, memberId).select("display_name");
  for (const name of ["", "x", "a".repeat(33), "🦊".repeat(33)]) {
    expect((await rename(name)).error?.message).toMatch(/violates check constraint/);
  }
  for (const name of [null, "Mo", "🦊".repeat(32)]) {
    expect((await rename(name).throwOnError()).data).toEqual([{ display_name: name }]);
  }
  await rename("Member").throwOnError();
});

test.each([
  ["x", null],
  ["n".repeat(40), "n".repeat(32)],
])("signing up as %j gives the display name %j", async (given, kept) => {
  const client = connect(cloud);
  const account = { email: `${given.length}@example.com`, password: "secret1" };
  await client.auth.signUp({ ...account, options: { data: { display_name: given } } });
  expect(await rowsOf(client, "profiles")).toMatchObject([{ display_name: kept }]);
});

/** The largest row that the feedback form sends. */
const formsLargest = {
  category: "other",
  name: "🦊".repeat(100),
  email: `${"e".repeat(308)}@example.com`,
  message: "m".repeat(8000),
  launcher_version: "9".repeat(64),
  product_focus: "p".repeat(64),
};

describe.each([
  ["a member", member],
  ["a visitor", visitor],
])("feedback from %s", (_who, client) => {
  test("is taken at the largest that the form sends", async () => {
    const sent = async () =>
      (await rowsOf(admin, "feedback")).filter((row) =>
        Object.entries(formsLargest).every(([column, value]) => row[column] === value),
      );
    const before = (await sent()).length;
    await client.from("feedback").insert(formsLargest).throwOnError();
    expect(await sent()).toHaveLength(before + 1);
  });

  test.each([
    ["category", "praise"],
    ["name", "n".repeat(101)],
    ["email", "e".repeat(321)],
    ["launcher_version", "9".repeat(65)],
    ["product_focus", "p".repeat(65)],
  ])("is refused with a %s of %j", async (column, value) => {
    const before = await rowsOf(admin, "feedback");
    const { error } = await client.from("feedback").insert({ ...formsLargest, [column]: value });
    expect(error?.message).toMatch(/violates check constraint/);
    expect(await rowsOf(admin, "feedback")).toEqual(before);
  });
});
