import { useState } from "react";
import { isCloudLinked } from "../cloud/client.ts";
import { type CloudRelease, getLatestLauncherRelease } from "../cloud/releases.ts";
import { commands } from "../native/commands.ts";
import { failureText, ignoreFailure } from "../native/failure.ts";
import {
  decideLauncherUpdate,
  readAppliedLauncherRelease,
  recordAppliedLauncherRelease,
  restoreAppliedLauncherRelease,
} from "./launcherUpdate.ts";

async function findOffer(knownVersion: string | null): Promise<CloudRelease | null> {
  if (!isCloudLinked()) return null;
  const [appVersion, latest] = await Promise.all([
    knownVersion ?? commands.getAppVersion(),
    getLatestLauncherRelease(),
  ]);
  if (!latest?.version || !latest.publicUrl || !latest.sha256) return null;
  return decideLauncherUpdate(appVersion, latest.version, latest.sha256) ? latest : null;
}

export type LauncherUpdate = ReturnType<typeof useLauncherUpdate>;

/** The offer of a new launcher build, and the user's two answers to it. */
export function useLauncherUpdate(showToast: (text: string) => void) {
  const [launcherOffer, setLauncherOffer] = useState<CloudRelease | null>(null);
  const [launcherUpdating, setLauncherUpdating] = useState(false);

  /** Never fails: a check that cannot be made offers nothing. */
  async function checkLauncherUpdate(appVersion: string | null) {
    setLauncherOffer(await findOffer(appVersion).catch(ignoreFailure));
  }

  function dismissOffer() {
    if (launcherOffer) recordAppliedLauncherRelease(launcherOffer.version, launcherOffer.sha256);
    setLauncherOffer(null);
  }

  async function startLauncherUpdate() {
    if (!launcherOffer?.publicUrl) return;
    const { version, sha256, publicUrl } = launcherOffer;
    const earlierRecord = readAppliedLauncherRelease();

    setLauncherUpdating(true);
    // Recorded first, because an update that succeeds ends the program.
    recordAppliedLauncherRelease(version, sha256);
    showToast(`Downloading launcher v${version}…`);
    try {
      await commands.applyLauncherUpdate(publicUrl, sha256);
      showToast("Installer started — Orlint will close");
    } catch (failure) {
      restoreAppliedLauncherRelease(earlierRecord);
      showToast(failureText(failure));
      setLauncherUpdating(false);
    }
  }

  return {
    launcherOffer,
    launcherUpdating,
    checkLauncherUpdate,
    dismissOffer,
    startLauncherUpdate,
  };
}
