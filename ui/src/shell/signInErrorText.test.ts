import { expect, test, vi } from "vitest";
import { isCloudLinked } from "../cloud/client.ts";
import { signInErrorText } from "./signInErrorText.ts";

vi.mock("../cloud/client.ts", () => ({ isCloudLinked: vi.fn(() => true) }));

test.for([
  [
    "Cannot reach Orlint cloud. Check your connection and try again.",
    ["TypeError: Failed to fetch", "Load failed", "NetworkError at https://example.com"],
  ],
  [
    "Something went wrong signing in. Check your connection and try again.",
    [
      "Supabase is down",
      "no route to 127.0.0.1.",
      "(10.0.0.7:5432) refused",
      "localhost:54321 hung up",
      "see HTTP://x",
    ],
  ],
] as const)("%s", ([shown, messages]) => {
  for (const message of messages) expect(signInErrorText(new Error(message)), message).toBe(shown);
});

test.for([
  [new Error("Invalid login credentials"), "Invalid login credentials"],
  ["Email is required", "Email is required"],
  ["Error:  needs 0.1.2, Error: too old", "needs 0.1.2, Error: too old"],
  ["Needs version 1.2.3.4.5", "Needs version 1.2.3.4.5"],
])("%s is shown bare", ([failure, shown]) => {
  expect(signInErrorText(failure)).toBe(shown);
});

test("a network failure of an unlinked build blames the build", () => {
  vi.mocked(isCloudLinked).mockReturnValueOnce(false);
  expect(signInErrorText("fetch failed")).toBe(
    "Orlint cloud is not linked on this build. Contact support.",
  );
});
