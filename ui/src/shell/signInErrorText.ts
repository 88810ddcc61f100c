import { isCloudLinked } from "../cloud/client.ts";
import { failureText } from "../native/failure.ts";

/** How the webview engines word a request that never got an answer. */
const networkFailure = /failed to fetch|networkerror|load failed|fetch failed/i;
/** A text that names the backend, or where it lives, is not one for the user. */
const backendDetail = /supabase|sslip\.io|localhost:\d|https?:\/\//i;
/** Four numbers of up to three digits, dotted, and not part of a longer dotted group. */
const ipv4Address = /(?<![\w.])\d{1,3}(\.\d{1,3}){3}(?!\w|\.\d)/;

export function signInErrorText(failure: unknown): string {
  const text = failureText(failure);
  if (networkFailure.test(text)) {
    return isCloudLinked()
      ? "Cannot reach Orlint cloud. Check your connection and try again."
      : "Orlint cloud is not linked on this build. Contact support.";
  }
  return backendDetail.test(text) || ipv4Address.test(text)
    ? "Something went wrong signing in. Check your connection and try again."
    : text;
}
