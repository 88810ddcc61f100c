import { isCloudLinked } from "../cloud/client.ts";
import { SelectField, TextAreaField, TextField } from "../look/fields.tsx";
import { SettingsCard } from "../settings/SettingsCard.tsx";
import { DeleteButton, MakeLatestButton, ReleaseRow } from "./ReleaseRow.tsx";
import { buildSummary } from "./releaseText.ts";
import { PublishCatalogButton, Storefront } from "./Storefront.tsx";
import { Checkbox, FileField } from "./studioFields.tsx";
import type { useReleaseDesk } from "./useReleaseDesk.ts";
import type { StorefrontState } from "./useStorefront.ts";

type Desk = ReturnType<typeof useReleaseDesk>;

function PublishForm({ form, edit, busy, ...desk }: Desk) {
  const uploadText = isCloudLinked() ? "Upload (local + cloud)" : "Upload release";
  return (
    <>
      <SelectField
        id="admin-product"
        label="Product"
        options={desk.products}
        value={desk.productId}
        onChange={desk.selectProduct}
      />
      <TextField
        id="admin-version"
        label="Version"
        placeholder="0.1.1"
        value={form.version}
        onChange={(version) => edit({ version })}
      />
      <FileField
        label="Binary"
        button="Choose .exe"
        path={desk.buildPath}
        onChoose={desk.chooseBuild}
      />
      <TextAreaField
        id="admin-notes"
        label="Changelog notes (one per line)"
        rows={3}
        value={form.notes}
        onChange={(notes) => edit({ notes })}
      />
      <Checkbox
        label="Set as latest version"
        checked={form.setLatest}
        onChange={(setLatest) => edit({ setLatest })}
      />
      <button type="button" className="btn-primary" disabled={busy} onClick={desk.upload}>
        {busy ? "Uploading…" : uploadText}
      </button>
    </>
  );
}

function CloudReleases({ product, published, busy, makeLatest, deleteBuild }: Desk) {
  const emptyNote = isCloudLinked()
    ? "No cloud builds yet. Upload an EXE to publish."
    : "Cloud not linked — uploads stay on this PC only.";

  return (
    <>
      <h3 className="settings-subhead">Cloud releases — {product?.name}</h3>
      {published.length === 0 && <p className="empty-note">{emptyNote}</p>}
      {published.map((build) => (
        <ReleaseRow
          key={build.id}
          version={build.version}
          summary={buildSummary(build.filename, build.sizeBytes, build.isLatest && "latest")}
        >
          {build.isLatest ? (
            <span className="save-badge">Latest</span>
          ) : (
            <MakeLatestButton disabled={busy} onClick={() => makeLatest(build)} />
          )}
          <DeleteButton disabled={busy} onClick={() => deleteBuild(build)} />
        </ReleaseRow>
      ))}
    </>
  );
}

function LocalCache({ product, cached }: Desk) {
  if (cached.length === 0) return null;
  return (
    <>
      <h3 className="settings-subhead">Local cache</h3>
      {cached.map(({ version, filename, size }) => (
        <ReleaseRow
          key={version}
          version={version}
          summary={buildSummary(
            filename,
            size,
            version === product?.latestVersion && "catalog latest",
          )}
        />
      ))}
    </>
  );
}

interface Props {
  desk: Desk;
  storefront: StorefrontState;
}

export function ReleaseDeskSection({ desk, storefront }: Props) {
  return (
    <SettingsCard
      section="releases"
      tone="studio"
      description="Upload setup or portable EXEs to local cache and cloud. NSIS setup packages install silently."
      action={<PublishCatalogButton {...storefront} />}
    >
      <div className="settings-split">
        <div className="settings-block">
          <h3 className="settings-subhead">Publish build</h3>
          <PublishForm {...desk} />
          <h3 className="settings-subhead">Storefront</h3>
          <Storefront {...storefront} />
        </div>
        <div className="release-list">
          <CloudReleases {...desk} />
          <LocalCache {...desk} />
        </div>
      </div>
    </SettingsCard>
  );
}
