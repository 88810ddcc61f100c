import { currentAccount } from "./account.ts";
import { characterCount, cloudClient, orFail, requireCloudLink } from "./client.ts";

/** The bounds of a message's length, once trimmed. */
export const FEEDBACK_MIN_LENGTH = 3;
export const FEEDBACK_MAX_LENGTH = 8000;

/** The longest name and reply address that the cloud keeps, in characters. */
export const FEEDBACK_NAME_MAX_LENGTH = 100;
export const FEEDBACK_EMAIL_MAX_LENGTH = 320;

export interface Feedback {
  message: string;
  /** Where to reply; the signed-in account's address when absent. */
  email?: string | null;
  name?: string | null;
  category?: string | null;
  launcherVersion?: string | null;
  productFocus?: string | null;
}

const trimmedOrNull = (text?: string | null) => text?.trim() || null;

/** Fails when the text has more characters than the cloud keeps. */
function requireAtMost(text: string | null, maxLength: number, what: string): void {
  if (text && characterCount(text) > maxLength) {
    throw new Error(`${what} is too long (${maxLength} character max)`);
  }
}

export async function sendFeedback(feedback: Feedback): Promise<void> {
  requireCloudLink();
  const message = feedback.message.trim();
  if (characterCount(message) < FEEDBACK_MIN_LENGTH) {
    throw new Error("Write a short message before sending");
  }
  requireAtMost(message, FEEDBACK_MAX_LENGTH, "Message");

  const account = await currentAccount();
  const email = trimmedOrNull(feedback.email ?? account?.email);
  const name = trimmedOrNull(feedback.name);
  requireAtMost(name, FEEDBACK_NAME_MAX_LENGTH, "Name");
  requireAtMost(email, FEEDBACK_EMAIL_MAX_LENGTH, "Reply email");
  await orFail(
    cloudClient.from("feedback").insert({
      user_id: account?.id ?? null,
      email,
      name,
      category: feedback.category ?? "general",
      message,
      launcher_version: trimmedOrNull(feedback.launcherVersion),
      product_focus: trimmedOrNull(feedback.productFocus),
    }),
    "Could not send feedback — run the feedback SQL migration if the table is missing",
  );
}
