import { useState } from "react";
import { failureText } from "../native/failure.ts";

interface ActionOptions {
  /** Asked first. When the user declines, nothing at all happens. */
  confirm?: string;
  /** Leaves the failure of an earlier action on show. */
  keepError?: boolean;
}

export interface ActionRunner {
  busy: boolean;
  /** Runs the steps up to their first failure, which is shown. Nothing is undone. */
  run(steps: () => Promise<void>, options?: ActionOptions): Promise<void>;
}

/** The way every action of the settings page runs. The actions of one runner share its flag. */
export function useAction(setError: (text: string | null) => void): ActionRunner {
  const [busy, setBusy] = useState(false);

  async function run(steps: () => Promise<void>, { confirm, keepError }: ActionOptions = {}) {
    if (confirm && !window.confirm(confirm)) return;
    setBusy(true);
    if (!keepError) setError(null);
    try {
      await steps();
    } catch (failure) {
      setError(failureText(failure));
    } finally {
      setBusy(false);
    }
  }

  return { busy, run };
}
