import { useEffect, useEffectEvent } from "react";
import { ignoreFailure } from "../native/failure.ts";
import type { SignedInUser } from "./session.ts";

const pollIntervalMs = 2000;

/** Keeps the statuses fresh while a user is signed in and the window shows, one poll at a time. */
export function useStatusPoll(user: SignedInUser | null, refreshStatuses: () => Promise<void>) {
  const refresh = useEffectEvent(refreshStatuses);

  useEffect(() => {
    if (!user) return;
    let polling = false;
    async function poll() {
      if (polling || document.visibilityState === "hidden") return;
      polling = true;
      await refresh().catch(ignoreFailure);
      polling = false;
    }

    const timer = setInterval(poll, pollIntervalMs);
    document.addEventListener("visibilitychange", poll);
    return () => {
      clearInterval(timer);
      document.removeEventListener("visibilitychange", poll);
    };
  }, [user]);
}
