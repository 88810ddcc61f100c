import { useEffect, useEffectEvent, useState } from "react";
import { failureText } from "../native/failure.ts";

/** Runs the start-up sequence after the first render, and tells how it stands. */
export function useStartUp(sequence: () => Promise<void>) {
  const [loading, setLoading] = useState(true);
  const [fatalError, setFatalError] = useState<string | null>(null);
  const start = useEffectEvent(sequence);

  useEffect(() => {
    start()
      .catch((failure) => setFatalError(failureText(failure)))
      .finally(() => setLoading(false));
  }, []);

  return { loading, fatalError };
}
