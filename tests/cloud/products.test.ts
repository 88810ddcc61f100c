import { expect, test } from "vitest";
import { answerRequests, download, openPage, rowsOf, setUpCloud } from "./layer.ts";

const { cloud, admin, localFile } = await setUpCloud();
const studio = await openPage(cloud, cloud.admin);
const member = await openPage(cloud, cloud.member);

const copy = { name: "Tool", tagline: "T", description: "D", accent: "mint", features: ["F"] };

const published = async (id: string) =>
  (await member.loadPublishedProducts())?.find((product) => product.id === id);

const publishBuild = (productId: string) =>
  studio.publishBuildToCloud({ productId, copy, version: "1", filePath: localFile("t.exe", "b") });

const uploadIcon = (productId: string) =>
  studio.uploadCloudIconFile(productId, localFile("icon.png", "icon"), copy);

test("saved copy is cleaned and reaches a member; a new product joins the end", async () => {
  await studio.saveCloudProduct({ id: " Abacus ", name: " ", accent: "#ABC" });
  expect((await member.loadPublishedProducts())?.at(-1)).toEqual({
    id: "abacus",
    name: "abacus",
    tagline: "",
    description: "",
    accent: "#aabbcc",
    latestVersion: null,
    features: [],
    iconUrl: null,
  });

  await studio.saveCloudProduct({ id: "abacus", ...copy });
  expect(await published("abacus")).toMatchObject(copy);
});

test("saving the order keeps copy, and publishes no product that had no row", async () => {
  const before = await published("cindermeter");
  const order = (await member.loadCloudProductOrder())?.toReversed() ?? [];
  order.splice(1, 0, "local-only");
  await studio.saveCloudProductOrder(order.map((id) => ({ id, name: "CinderMeter" })));

  expect(await member.loadCloudProductOrder()).toEqual(order);
  expect(await rowsOf(admin, "products", { id: "local-only" })).toMatchObject([{ sort_order: 20 }]);
  expect(await published("local-only")).toBeUndefined();
  expect(await published("cindermeter")).toEqual(before);
});

test.each([
  ["build", publishBuild],
  ["icon", uploadIcon],
])("a first %s publishes the product with its copy, and never replaces copy", async (kind, act) => {
  const [absent, ordered, withdrawn] = [`absent-${kind}`, `ordered-${kind}`, `withdrawn-${kind}`];
  await studio.saveCloudProductOrder([{ id: ordered, name: "Placeholder" }]);
  await admin.from("products").insert({ id: withdrawn, name: "Old", accent: "mint" });

  for (const id of [absent, ordered, withdrawn, "ferrymoth"]) await act(id);

  expect(await published(absent)).toMatchObject(copy);
  expect(await published(ordered)).toMatchObject(copy);
  expect(await published(withdrawn)).toBeUndefined();
  expect((await published("ferrymoth"))?.tagline).toContain("Clear your desk");
});

test.each([
  ["a.PNG", "png", "image/png"],
  ["a.b.jpg", "jpg", "image/jpeg"],
  ["a.gif", "png", "image/png"],
])("the icon %s is stored as %s and served to anyone", async (name, extension, contentType) => {
  const url = await studio.uploadCloudIconFile(" Painted ", localFile(name, name), copy);

  expect(url).toMatch(new RegExp(`/releases/product-icons/painted-\\d{13}\\.${extension}$`));
  expect((await published("painted"))?.iconUrl).toBe(url);
  const response = await fetch(url);
  expect([response.headers.get("content-type"), await response.text()]).toEqual([
    contentType,
    name,
  ]);
});

test("a stored icon is a URL or a path in the icon folder", () => {
  expect([" https://a/b ", "product-icons/a.png", "a.png", null].map(member.cloudIconUrl)).toEqual([
    "https://a/b",
    `${cloud.url}/storage/v1/object/public/releases/product-icons/a.png`,
    null,
    null,
  ]);
});

test("deleting a product takes its releases, builds and icons, and nobody else's", async () => {
  const files = [(await publishBuild("saw")).publicUrl, await uploadIcon("saw")];
  const neighbours = [(await publishBuild("saw-2")).publicUrl, await uploadIcon("saw-2")];

  await studio.deleteCloudProduct(" SAW ");

  expect(await member.loadCloudProductOrder()).not.toContain("saw");
  expect(await member.listCloudReleases("saw")).toEqual([]);
  expect(await Promise.all(files.map(download))).toEqual([null, null]);
  expect(await Promise.all(neighbours.map(download))).toEqual(["b", "icon"]);
});

test("a product whose builds cannot be found is not deleted", async () => {
  const build = (await publishBuild("drill")).publicUrl;
  const readsBuilds = (method: string, url: string) =>
    method === "GET" && new URL(url).searchParams.get("select") === "storage_path";
  {
    // A refusal without a message of its own, so that the routine's text is the one shown.
    using _failing = answerRequests(readsBuilds, async () => Response.json({}, { status: 503 }));
    await expect(studio.deleteCloudProduct("drill")).rejects.toThrow(
      "Could not load the product's releases",
    );
  }
  expect(await member.loadCloudProductOrder()).toContain("drill");
  expect((await member.listCloudReleases("drill")).map(({ version }) => version)).toEqual(["1"]);
  expect(await download(build)).toBe("b");
});

test.each([" Orlint-Launcher ", " "])("the product %j cannot be deleted", async (id) => {
  await expect(studio.deleteCloudProduct(id)).rejects.toThrow(
    "Cannot delete the launcher product from here",
  );
});
