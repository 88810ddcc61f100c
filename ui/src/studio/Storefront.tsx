import { PaletteIcon } from "@phosphor-icons/react/Palette";
import { isCloudLinked } from "../cloud/client.ts";
import { ProductIcon } from "../library/ProductIcon.tsx";
import { Field } from "../look/fields.tsx";
import { CopyFields } from "./studioFields.tsx";
import type { StorefrontState } from "./useStorefront.ts";

export function Storefront(storefront: StorefrontState) {
  const { product, dataRoot, busy, copy, edit, changeIcon, saveCopy } = storefront;
  if (!product) {
    return <p className="empty-note">The catalog is empty. Add an app under New program.</p>;
  }

  return (
    <>
      <Field label="App icon">
        <div className="control-row">
          <ProductIcon product={product} dataRoot={dataRoot} className="storefront-icon" />
          <button
            type="button"
            className="btn-ghost btn-with-icon"
            disabled={busy}
            onClick={() => changeIcon(product)}
          >
            <PaletteIcon size={16} weight="bold" /> Change icon
          </button>
        </div>
        <span className="meta-line">
          Uploads to the cloud so every signed-in PC shows the same art.
        </span>
      </Field>
      <CopyFields
        idPrefix="admin"
        copy={copy}
        onChange={edit}
        descriptionRows={3}
        accentHint="Presets, any color, or eyedropper — then Save. Yellow icons often auto-pick amber."
      />
      <button type="button" className="btn-ghost" disabled={busy} onClick={() => saveCopy(product)}>
        Save copy & accent
      </button>
    </>
  );
}

export function PublishCatalogButton({ busy, publishCatalog }: StorefrontState) {
  return (
    <button
      type="button"
      className="btn-ghost"
      title="Push every app and icon to the cloud"
      disabled={busy || !isCloudLinked()}
      onClick={publishCatalog}
    >
      Publish catalog
    </button>
  );
}
