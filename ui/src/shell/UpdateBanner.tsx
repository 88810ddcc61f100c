import { describeUpdate } from "./launcherUpdate.ts";
import type { LauncherUpdate } from "./useLauncherUpdate.ts";

interface Props {
  update: LauncherUpdate;
  appVersion: string | null;
}

/** Shows while a launcher build is on offer. */
export function UpdateBanner({ update, appVersion }: Props) {
  const { launcherOffer, launcherUpdating } = update;
  if (!launcherOffer) return null;
  return (
    <div className="launcher-update-banner" role="status">
      <div>
        <strong>Launcher update available</strong>
        <span> {describeUpdate(appVersion, launcherOffer.version)}</span>
      </div>
      <div className="launcher-update-actions">
        <button
          type="button"
          className="btn-ghost"
          disabled={launcherUpdating}
          onClick={update.dismissOffer}
        >
          Later
        </button>
        <button
          type="button"
          className="btn-primary"
          disabled={launcherUpdating}
          onClick={update.startLauncherUpdate}
        >
          {launcherUpdating ? "Updating…" : "Update launcher"}
        </button>
      </div>
    </div>
  );
}
