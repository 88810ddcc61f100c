/**
 * What a new local cloud starts with: two accounts with their friends profiles, and the built-in
 * products with a build each.
 */
import { spawn } from "node:child_process";
import { once } from "node:events";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import type { PGlite } from "@supabase/lite/pglite";
import catalog from "../../config/built-in-catalog.json" with { type: "json" };
import { type CloudInfo, publishBuild, signUp } from "./access.ts";

const REPOSITORY = join(import.meta.dirname, "../..");
const SAMPLE_TOOL = "orlint-sample-tool";

export const SAMPLE_TOOL_FILE = join(REPOSITORY, "build/linux/bin", SAMPLE_TOOL);

async function buildSampleTool(): Promise<void> {
  // A process group of its own, so that stopping the cloud stops the compilers too.
  const build = spawn(join(REPOSITORY, "scripts/build"), [SAMPLE_TOOL], {
    stdio: ["ignore", "inherit", "inherit"],
    detached: true,
  });
  const stopBuild = () => build.pid && process.kill(-build.pid);
  process.once("exit", stopBuild);
  const [status] = await once(build, "exit").finally(() => process.off("exit", stopBuild));
  if (status !== 0) throw new Error("Could not build the sample tool");
}

export async function seed(cloud: CloudInfo, database: PGlite): Promise<void> {
  if (!existsSync(SAMPLE_TOOL_FILE)) await buildSampleTool();
  const bytes = readFileSync(SAMPLE_TOOL_FILE);

  await signUp(cloud, cloud.member, "Member");
  const admin = await signUp(cloud, cloud.admin, "Admin");
  await database.query("update public.profiles set is_admin = true where email = $1", [
    cloud.admin.email,
  ]);
  // The friends service gives each account its friends profile; here the seed stands in for it.
  await database.query(
    "insert into public.roamnest_profiles (user_id, display_name) select id, display_name from public.profiles",
  );

  for (const { id, name, tagline, description, accent, features, changelog } of catalog.products) {
    await admin
      .from("products")
      .insert({ id, name, tagline, description, accent, features, is_published: true })
      .throwOnError();
    for (const { version, notes } of changelog.toReversed()) {
      await publishBuild(admin, { productId: id, version, bytes, changelogNotes: notes });
    }
  }
}
