import { SettingsCard } from "../settings/SettingsCard.tsx";
import type { useDangerZone } from "./useDangerZone.ts";

export function DangerZoneSection({ busy, reset }: ReturnType<typeof useDangerZone>) {
  return (
    <SettingsCard
      section="danger"
      tone="danger"
      description="Wipe all local Orlint data on this machine — catalog, releases, and installs."
    >
      <button type="button" className="btn-ghost" disabled={busy} onClick={reset}>
        Reset local data
      </button>
    </SettingsCard>
  );
}
