import { randomBytes } from "node:crypto";
import { expect, test } from "vitest";
import type { BuildToPublish } from "../../ui/src/cloud/releases.ts";
import { sha256 } from "../support/builds.ts";
import { download, failRequests, openPage, rowsOf, setUpCloud } from "./layer.ts";

const { cloud, admin, localFile } = await setUpCloud();
const studio = await openPage(cloud, cloud.admin);
const member = await openPage(cloud, cloud.member);

/** Publishes a build whose content is its version, unless `options` name another file. */
const publish = (productId: string, version: string, options: Partial<BuildToPublish> = {}) =>
  studio.publishBuildToCloud({
    productId,
    copy: { name: productId },
    version,
    ...options,
    filePath: options.filePath ?? localFile("tool.exe", version),
  });

/** The product's versions, newest upload first, the latest marked with a star. */
const versionsOf = async (productId: string) =>
  (await member.listCloudReleases(productId)).map((r) => r.version + (r.isLatest ? "*" : ""));

test("a published build is the latest, and downloads by its public URL", async () => {
  const filePath = localFile("My Tool.exe", "the build");
  const release = await publish(" Drill ", " v1.2.0 ", { filePath, changelogNotes: ["New"] });

  expect(release).toEqual({
    id: expect.any(String),
    productId: "drill",
    version: "1.2.0",
    filename: "My Tool.exe",
    sizeBytes: 9,
    sha256: sha256("the build"),
    isLatest: true,
    publicUrl: `${cloud.url}/storage/v1/object/public/releases/drill/1.2.0/My%20Tool.exe`,
    changelogNotes: ["New"],
  });
  expect(await member.getLatestCloudRelease("drill")).toEqual(release);
  expect(await member.listLatestCloudReleases()).toContainEqual(release);
  expect(await download(release.publicUrl)).toBe("the build");
  expect(await rowsOf(admin, "releases", { id: release.id })).toMatchObject([
    { uploaded_by: (await studio.currentAccount())?.id },
  ]);
});

test("a build of 256 MiB goes up and comes down whole", async () => {
  const bytes = Buffer.alloc(256 << 20, randomBytes(4099));
  const release = await publish("big", "1", { filePath: localFile("big.exe", bytes) });

  const response = await fetch(release.publicUrl ?? "");
  expect(sha256(new Uint8Array(await response.arrayBuffer()))).toBe(sha256(bytes));
});

test("publishing the latest version again keeps its row and its mark", async () => {
  const first = await publish("again", "1");
  const filePath = localFile("tool.exe", "rebuilt");
  const second = await publish("again", "1", { filePath, setLatest: false });

  expect(second).toMatchObject({ id: first.id, isLatest: true, sha256: sha256("rebuilt") });
  expect(await download(second.publicUrl)).toBe("rebuilt");
});

test.each([
  ["Product id is required", " ", "1", "tool.exe"],
  ["Version is required", "bad", " v ", "tool.exe"],
  ["Invalid version", "bad", "../ferrymoth/0.1.0", "ferrymoth.exe"],
  ["Invalid version", "bad", "..", "tool.exe"],
  ["Invalid filename", "bad", "1", "c#.exe"],
])("a publish is refused with %j for %j, %j, %j", async (failure, productId, version, name) => {
  const filePath = localFile(name, "bad");
  await expect(publish(productId, version, { filePath })).rejects.toThrow(failure);
  expect(await versionsOf("bad")).toEqual([]);
});

test("pruning leaves the new build, the latest and the two most recent others", async () => {
  const urls = [(await publish("pruned", "A")).publicUrl];
  for (const version of "BCDEF") {
    urls.push((await publish("pruned", version, { setLatest: false })).publicUrl);
  }
  expect(await versionsOf("pruned")).toEqual(["F", "E", "D", "A*"]);
  expect(await Promise.all(urls.map(download))).toEqual(["A", null, null, "D", "E", "F"]);

  await publish("pruned", "G");
  expect(await versionsOf("pruned")).toEqual(["G*", "F", "E"]);
});

test("the latest mark moves only to a release of that product", async () => {
  const older = await publish("promoted", "1");
  await publish("promoted", "2");
  const foreign = await publish("foreign", "1");

  for (const id of [foreign.id, crypto.randomUUID()]) {
    await expect(studio.setCloudLatest("promoted", id)).rejects.toThrow("Release not found");
    await expect(studio.deleteCloudRelease("promoted", id)).rejects.toThrow("Release not found");
  }
  expect(await versionsOf("promoted")).toEqual(["2*", "1"]);

  await studio.setCloudLatest("promoted", older.id);
  expect(await versionsOf("promoted")).toEqual(["2", "1*"]);
});

test("deleting the latest release passes its mark to the most recent upload left", async () => {
  const first = await publish("deleted", "1");
  const second = await publish("deleted", "2");
  const third = await publish("deleted", "3");

  await studio.deleteCloudRelease("deleted", third.id);
  expect(await versionsOf("deleted")).toEqual(["2*", "1"]);
  expect(await download(third.publicUrl)).toBeNull();

  await studio.deleteCloudRelease("deleted", first.id);
  await studio.deleteCloudRelease("deleted", second.id);
  expect(await member.getLatestCloudRelease("deleted")).toBeNull();
});

/** The read of the builds left after a delete, which would give one of them the latest mark. */
const readsHeir = (method: string, url: string) => {
  const { pathname, searchParams } = new URL(url);
  return (
    method === "GET" &&
    pathname === "/rest/v1/releases" &&
    searchParams.get("select") === "id" &&
    searchParams.get("limit") === "1"
  );
};

test.each([
  ["a product's", "heirless", (id: string) => studio.deleteCloudRelease("heirless", id)],
  ["the launcher's", "orlint-launcher", (id: string) => studio.deleteLauncherRelease(id)],
])(
  "%s latest deleted when the builds left cannot be read says none is the latest",
  async (_whose, productId, deleteRelease) => {
    await publish(productId, "0.9");
    const latest = await publish(productId, "1.0");
    {
      using _failing = failRequests(readsHeir);
      await expect(deleteRelease(latest.id)).rejects.toThrow(
        "Deleted the build, but no build is the latest now — choose one with Make latest (TypeError: fetch failed)",
      );
    }
    expect(await member.getLatestCloudRelease(productId)).toBeNull();
    expect(await versionsOf(productId)).not.toContain("1.0");
    expect(await download(latest.publicUrl)).toBeNull();
  },
);

test("a release whose row could not be deleted keeps its build", async () => {
  const oldest = await publish("kept", "1");
  using _failing = failRequests((method, url) => method === "DELETE" && url.includes("/rest/"));

  for (const version of "234") await publish("kept", version);
  await expect(studio.deleteCloudRelease("kept", oldest.id)).rejects.toThrow("fetch failed");
  await expect(studio.deleteCloudProduct("kept")).rejects.toThrow("fetch failed");

  expect(await versionsOf("kept")).toEqual(["4*", "3", "2", "1"]);
  expect(await download(oldest.publicUrl)).toBe("1");
});

test("a refused upload says what to check, and leaves the releases alone", async () => {
  const build = { version: "9", filePath: localFile("tool.exe", "9"), copy: { name: "" } };
  await expect(member.publishBuildToCloud({ ...build, productId: "ferrymoth" })).rejects.toThrow(
    /. \(check cloud storage access and admin permissions\)$/,
  );
  expect(await versionsOf("ferrymoth")).toEqual(["0.1.0*"]);
});

test("the launcher's builds stay out of the catalog", async () => {
  const filePath = localFile("setup.exe", "setup");
  const release = await studio.publishLauncherBuild({ version: "2.0", filePath });

  expect(await member.getLatestLauncherRelease()).toEqual(release);
  expect(await member.listLatestCloudReleases()).not.toContainEqual(release);
  expect(await member.loadCloudProductOrder()).toContain("orlint-launcher");
  expect((await member.loadPublishedProducts())?.map(({ id }) => id)).not.toContain(
    "orlint-launcher",
  );
});
