/** A failure as the user reads it: its text, without a leading "Error:". */
export function failureText(failure: unknown): string {
  return String(failure).replace(/^Error:\s*/, "");
}

/** The rejection handler of a step whose failure is of no concern to the user: it gives null. */
export function ignoreFailure(): null {
  return null;
}
