/**
 * A tool's way from its maker to a member's PC and off it again, with nothing played. The two take
 * turns at the screen, since only one launcher at a time can have the bridge's port.
 */
import { existsSync, readFileSync } from "node:fs";
import { expect, onTestFinished, test } from "vitest";
import { sampleBuild } from "../support/cloud.ts";
import { Person } from "../support/person.ts";
import { startWorld } from "../support/world.ts";

const newcomer = { "Display name": "Mira", Email: "mira@example.com", Password: "moth-and-flame" };

async function publishes(admin: Person, version: string, note: string) {
  await admin.opensSettings("Release desk");
  await admin.sees("Cloud releases — FerryMoth");
  await admin.fillsIn({ Version: version, "Changelog notes (one per line)": note });
  await admin.picksBuild("FerryMoth.exe", sampleBuild(version));
  await admin.clicks("Upload (local + cloud)");
  await admin.seesPublished(version);
}

/** Gives the path of the program, which has to be that version's build. */
async function launchesAndCloses(member: Person, version: string): Promise<string> {
  await member.clicks("Launch");
  await member.sees("App is open — Close to quit it");
  const programs = member.pc.runningTools().map(({ program }) => program);
  expect(programs.map((file) => sampleBuild(version).equals(readFileSync(file)))).toEqual([true]);

  await member.clicks("Close");
  await member.sees(`Installed v${version}`);
  expect(member.pc.runningTools()).toEqual([]);
  return programs[0] as string;
}

test("a tool is published, installed, run, updated and removed", { timeout: 900_000 }, async () => {
  const world = await startWorld();
  onTestFinished(world.stop, 120_000);
  const [admin, member] = [new Person(world), new Person(world)];

  // The administrator publishes a build.
  await admin.startsLauncher();
  await admin.signsIn(world.cloud.admin);
  await publishes(admin, "1.0.0", "The first flight");
  await admin.quitsLauncher();

  // A newcomer signs up, installs it and tries it.
  await member.startsLauncher();
  await member.clicks("Need an account? Sign up");
  await member.fillsIn(newcomer);
  await member.clicks("Create account");
  await member.clicks("FerryMoth");
  await member.sees(newcomer.Email, "Latest v1.0.0");
  await member.clicks("Install");
  await launchesAndCloses(member, "1.0.0");
  await member.quitsLauncher();

  // The administrator, still signed in, publishes the next.
  await admin.startsLauncher();
  await publishes(admin, "1.1.0", "Flies by night");
  await admin.quitsLauncher();

  // The member comes back to the page she left, and takes the update.
  await member.startsLauncher();
  await member.sees(newcomer.Email, "Installed v1.0.0 · Update to v1.1.0");
  await member.clicks("Changelog");
  await member.sees("Flies by night");
  await member.clicks("Update");
  const program = await launchesAndCloses(member, "1.1.0");

  // She uninstalls it, at the second asking.
  await member.opensSettings("Library");
  await member.clicks("Uninstall");
  await member.launcher.answerDialog("Cancel");
  await member.clicks("Uninstall");
  await member.launcher.window("DIALOG");
  expect(existsSync(program)).toBe(true);
  await member.launcher.answerDialog("OK");
  await expect.poll(() => existsSync(program)).toBe(false);
  await member.clicks("FerryMoth");
  await member.sees("Latest v1.1.0");
  await member.quitsLauncher();
});
