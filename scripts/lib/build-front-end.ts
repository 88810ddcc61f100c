// Usage: build-front-end.ts DIR
// Builds the front end into DIR/ui and packs it as DIR/ui.assets, unless that was last made from
// the same sources and settings.
import { createHash } from "node:crypto";
import { existsSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { filesBelow, packAssetTable } from "./asset-table.ts";

const repository = resolve(import.meta.dirname, "../..");
const outDir = resolve(process.argv[2] ?? "build", "ui");
const table = `${outDir}.assets`;
const stamp = `${outDir}.fingerprint`;

function fingerprint(): string {
  const files = [
    ...filesBelow(join(repository, "ui")).filter((file) => !file.endsWith(".test.ts")),
    ...readdirSync(repository)
      .filter((name) => name.startsWith(".env") || name === "package-lock.json")
      .map((name) => join(repository, name)),
    import.meta.filename,
    join(import.meta.dirname, "asset-table.ts"),
  ];
  const settings = Object.entries(process.env).filter(([name]) => name.startsWith("VITE_"));
  const hash = createHash("sha256").update(JSON.stringify(settings.sort()));
  for (const file of files) hash.update(`\0${file}\0`).update(readFileSync(file));
  return hash.digest("hex");
}

const wanted = fingerprint();
if (!existsSync(table) || !existsSync(stamp) || readFileSync(stamp, "utf8") !== wanted) {
  rmSync(stamp, { force: true });
  // A test runner's value would put React's development build into the program.
  process.env.NODE_ENV = "production";
  const { build } = await import("vite");
  await build({
    configFile: join(repository, "ui/vite.config.ts"),
    logLevel: "warn",
    build: { outDir },
  });
  writeFileSync(table, await packAssetTable(outDir));
  writeFileSync(stamp, wanted);
}
