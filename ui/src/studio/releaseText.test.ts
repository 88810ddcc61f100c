import { expect, test } from "vitest";
import { buildSummary, changelogNotes } from "./releaseText.ts";

test("a summary gives the size in binary megabytes, and only the remarks that apply", () => {
  expect(buildSummary("a.exe", 5_242_880, false, "latest")).toBe("a.exe · 5.00 MB · latest");
  expect(buildSummary("a.exe", 1000, false)).toBe("a.exe · 0.00 MB");
});

test("notes are the lines that hold text, trimmed", () => {
  expect(changelogNotes(" Faster \r\n\n  \nSmaller")).toEqual(["Faster", "Smaller"]);
});
