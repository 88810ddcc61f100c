import { expect, test } from "vitest";
import { normalizeDisplayName, toUser } from "./account.ts";

test("a display name is tidied, then measured", () => {
  expect(normalizeDisplayName(" Ada \t\n King ")).toBe("Ada King");
  expect(normalizeDisplayName(` ${"a".repeat(30)}   b`)).toHaveLength(32);
  expect(() => normalizeDisplayName(" a ")).toThrow("at least 2 characters");
  expect(() => normalizeDisplayName("a".repeat(33))).toThrow("32 characters or fewer");
  // Counted as the cloud counts: by code point, so that each of these emoji is one character.
  expect(normalizeDisplayName("🦊".repeat(32))).toBe("🦊".repeat(32));
  expect(() => normalizeDisplayName("🦊".repeat(33))).toThrow("32 characters or fewer");
});

test("a profile without an e-mail is the user unknown", () => {
  expect(toUser({ id: "1", email: "", display_name: null, is_admin: false }).email).toBe("unknown");
});
