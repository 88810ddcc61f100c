import { LAUNCHER_PRODUCT_ID } from "../cloud/products.ts";
import type { CloudRelease } from "../cloud/releases.ts";
import { TextField } from "../look/fields.tsx";
import { SettingsCard } from "../settings/SettingsCard.tsx";
import { DeleteButton, MakeLatestButton, ReleaseRow } from "./ReleaseRow.tsx";
import { buildSummary } from "./releaseText.ts";
import { Checkbox, FileField } from "./studioFields.tsx";
import type { useSiteLauncher } from "./useSiteLauncher.ts";
import { isMismatched } from "./versions.ts";

type SiteLauncher = ReturnType<typeof useSiteLauncher>;

function UploadForm({ form, edit, busy, chooseInstaller, upload }: SiteLauncher) {
  return (
    <div className="settings-block">
      <TextField
        id="launcher-version"
        label="Version"
        placeholder="0.1.0"
        value={form.version}
        onChange={(version) => edit({ version })}
      >
        <span className="meta-line">
          Uses the version in the EXE filename when present. Re-uploading a new EXE (even with the
          same version) updates the checksum so other installs see the update banner.
        </span>
      </TextField>
      <FileField
        label="Installer (.exe)"
        button="Choose setup.exe"
        path={form.installer}
        onChoose={chooseInstaller}
      />
      <Checkbox
        label="Mark as latest (what the site Download button uses)"
        checked={form.setLatest}
        onChange={(setLatest) => edit({ setLatest })}
      />
      <button
        type="button"
        className="btn-primary"
        disabled={busy || !form.installer || !form.version.trim()}
        onClick={upload}
      >
        {busy ? "Uploading…" : "Upload to cloud"}
      </button>
    </div>
  );
}

function PublishedBuild({ build, launcher }: { build: CloudRelease; launcher: SiteLauncher }) {
  const { version, filename, sizeBytes, isLatest, publicUrl } = build;
  const { busy, makeLatest, deleteBuild } = launcher;
  const mismatched = isMismatched(build);
  const details = (
    <>
      {mismatched && (
        <div className="error-text">
          Tag is v{version} but file is {filename} — delete this row.
        </div>
      )}
      {publicUrl && <div className="meta-line release-url">{publicUrl}</div>}
    </>
  );

  return (
    <ReleaseRow
      version={version}
      summary={buildSummary(
        filename,
        sizeBytes,
        isLatest && "latest",
        mismatched && "mismatched EXE name",
      )}
      details={details}
    >
      {!isLatest && (
        <MakeLatestButton disabled={busy || mismatched} onClick={() => makeLatest(build)} />
      )}
      <DeleteButton disabled={busy} onClick={() => deleteBuild(build)} />
    </ReleaseRow>
  );
}

export function SiteLauncherSection(launcher: SiteLauncher) {
  return (
    <SettingsCard
      section="launcher"
      tone="studio"
      description={`Upload the Orlint setup EXE for your marketing site (${LAUNCHER_PRODUCT_ID} · releases bucket). Visitors download from the web, not from inside the hub.`}
    >
      <div className="admin-grid">
        <UploadForm {...launcher} />
        <div className="release-list launcher-builds">
          <h3 className="settings-subhead">Published builds</h3>
          {launcher.builds.length === 0 && (
            <p className="empty-note">No launcher builds uploaded yet.</p>
          )}
          {launcher.builds.map((build) => (
            <PublishedBuild key={build.id} build={build} launcher={launcher} />
          ))}
        </div>
      </div>
    </SettingsCard>
  );
}
