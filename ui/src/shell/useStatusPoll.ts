import { useEffect, useEffectEvent, useRef } from "react";
import { ignoreFailure } from "../native/failure.ts";
import type { SignedInUser } from "./session.ts";

const pollIntervalMs = 2000;

/** Keeps the statuses fresh while a user is signed in and the window shows, one poll at a time. */
export function useStatusPoll(user: SignedInUser | null, refreshStatuses: () => Promise<void>) {
  const refresh = useEffectEvent(refreshStatuses);
  // Outlives a change of user, whose fresh timer must not start a poll beside one still waiting.
  const polling = useRef(false);

  useEffect(() => {
    if (!user) return;
    async function poll() {
      if (polling.current || document.visibilityState === "hidden") return;
      polling.current = true;
      await refresh().catch(ignoreFailure);
      polling.current = false;
    }

    const timer = setInterval(poll, pollIntervalMs);
    document.addEventListener("visibilitychange", poll);
    return () => {
      clearInterval(timer);
      document.removeEventListener("visibilitychange", poll);
    };
  }, [user]);
}
