import { TextField } from "../look/fields.tsx";
import { SettingsCard } from "../settings/SettingsCard.tsx";
import { CopyFields, FileField } from "./studioFields.tsx";
import type { useNewProgram } from "./useNewProgram.ts";

export function NewProgramSection(newProgram: ReturnType<typeof useNewProgram>) {
  const { form, edit, isComplete, busy, chooseIcon, add } = newProgram;
  const accentHint = form.accentMatched
    ? `Matched from icon → ${form.accent}`
    : "Choose a PNG to auto-pick from its main color";

  return (
    <SettingsCard
      section="programs"
      tone="studio"
      description="Add a catalog entry, then upload a build from Release desk."
    >
      <div className="settings-block new-program-form">
        <TextField
          id="new-id"
          label="Id (slug)"
          placeholder="my-tool"
          value={form.id}
          onChange={(id) => edit({ id })}
        />
        <TextField
          id="new-name"
          label="Display name"
          placeholder="My Tool"
          value={form.name}
          onChange={(name) => edit({ name })}
        />
        <CopyFields
          idPrefix="new"
          copy={form}
          onChange={edit}
          taglinePlaceholder="Optional"
          descriptionRows={2}
          accentHint={accentHint}
        />
        <FileField
          label="Icon (optional PNG)"
          button="Choose .png"
          path={form.icon}
          placeholder="Uses Orlint mark"
          onChoose={chooseIcon}
        />
        <button type="button" className="btn-primary" disabled={busy || !isComplete} onClick={add}>
          {busy ? "Adding…" : "Add program"}
        </button>
      </div>
    </SettingsCard>
  );
}
