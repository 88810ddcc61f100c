import { isCloudLinked } from "../cloud/client.ts";
import { TextField } from "../look/fields.tsx";
import { SettingsCard } from "./SettingsCard.tsx";
import type { useAccount } from "./useAccount.ts";

export function AccountSection(account: ReturnType<typeof useAccount>) {
  const { user, name, edit, changed, saving, save } = account;
  const locked = !isCloudLinked() || saving;
  const facts = { Email: user.email, Role: user.isAdmin ? "Admin" : "Member" };

  return (
    <SettingsCard section="account" description="Your profile, as used by RoamNest Friends.">
      <div className="settings-split">
        <div className="settings-block">
          <h3 className="settings-subhead">Profile</h3>
          <TextField
            id="settings-display-name"
            label="Display name"
            autoComplete="nickname"
            minLength={2}
            maxLength={32}
            placeholder="Your name"
            disabled={locked}
            value={name}
            onChange={(name) => edit({ name })}
          >
            <p className="hint">2–32 characters · shown in Friends and Orlint apps</p>
          </TextField>
          <div className="settings-actions">
            <button
              type="button"
              className="btn-primary"
              disabled={locked || !changed}
              onClick={save}
            >
              {saving ? "Saving…" : "Save display name"}
            </button>
          </div>
          <dl className="settings-kv-grid">
            {Object.entries(facts).map(([term, value]) => (
              <div key={term} className="settings-kv">
                <dt>{term}</dt>
                <dd>{value}</dd>
              </div>
            ))}
          </dl>
        </div>
      </div>
    </SettingsCard>
  );
}
