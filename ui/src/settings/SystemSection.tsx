import { FolderOpenIcon } from "@phosphor-icons/react/FolderOpen";
import { Field } from "../look/fields.tsx";
import { SettingsCard } from "./SettingsCard.tsx";
import type { Switch, useSystem } from "./useSystem.ts";

function ToggleRow({ label, onChange, ...state }: Switch & { label: string }) {
  return (
    <label className="settings-toggle-row">
      <span>{label}</span>
      <input type="checkbox" {...state} onChange={(event) => onChange(event.target.checked)} />
    </label>
  );
}

export function SystemSection({ dataRoot, openFolder, ...switches }: ReturnType<typeof useSystem>) {
  return (
    <SettingsCard
      section="system"
      description="Local data location, startup behavior, and launcher preferences."
    >
      <div className="settings-block">
        <Field label="Local data folder">
          <code className="settings-path">{dataRoot || "Loading…"}</code>
        </Field>
        <div className="settings-actions">
          <button type="button" className="btn-ghost" disabled={!dataRoot} onClick={openFolder}>
            <FolderOpenIcon size={18} />
            Open folder
          </button>
        </div>
        <div className="settings-toggle-list">
          <ToggleRow label="Open Orlint when Windows starts" {...switches.startWithWindows} />
          <ToggleRow label="Launch apps as administrator (UAC)" {...switches.launchAsAdmin} />
          <ToggleRow label="Reduce motion in the launcher UI" {...switches.reduceMotion} />
        </div>
      </div>
    </SettingsCard>
  );
}
