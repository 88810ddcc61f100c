import { isCloudLinked } from "../cloud/client.ts";
import {
  LAUNCHER_PRODUCT_ID,
  normalizeProductId,
  saveCloudProduct,
  uploadCloudIconFile,
} from "../cloud/products.ts";
import { changingIcons } from "../library/iconRevision.ts";
import { commands } from "../native/commands.ts";
import { useForm } from "../settings/useForm.ts";
import type { Page } from "../settings/useSettingsPage.ts";
import { pickImage } from "./filePickers.ts";
import { accentFromIconFile } from "./icons.ts";

const emptyForm = {
  id: "",
  name: "",
  tagline: "",
  description: "",
  accent: "slate",
  /** Whether the accent was last set from the icon's colours. */
  accentMatched: false,
  icon: null as string | null,
};

export function useNewProgram(page: Page) {
  const [form, setFields] = useForm(emptyForm);
  const id = normalizeProductId(form.id);
  const name = form.name.trim();

  const edit = (change: Partial<typeof form>) =>
    setFields(change.accent ? { ...change, accentMatched: false } : change);

  async function chooseIcon() {
    const icon = await pickImage("PNG icon");
    if (!icon) return;
    setFields({ icon });

    const accent = await accentFromIconFile(icon);
    if (accent) {
      setFields({ accent, accentMatched: true });
      page.onToast(`Accent set to ${accent} from icon`);
    } else {
      setFields({ accentMatched: false });
      page.onToast("Icon selected — could not read colors, pick accent manually");
    }
  }

  const add = () =>
    page.run(async () => {
      // Every PC would be offered such a program's builds as an update of the launcher itself.
      if (id === LAUNCHER_PRODUCT_ID) throw new Error("That id is reserved");
      const { tagline, description, accent, icon } = form;
      const typed = { id, name, tagline, description, accent };
      page.onCatalogChange(
        await changingIcons(commands.createProduct({ ...typed, iconSourcePath: icon })),
      );
      if (isCloudLinked()) {
        const published = tagline.trim()
          ? typed
          : { ...typed, tagline: `${name} — added in Orlint` };
        await saveCloudProduct(published);
        if (icon) await uploadCloudIconFile(id, icon, published);
      }
      await page.onRefreshStatuses();
      page.selectProduct(id);
      setFields(emptyForm);
      page.onToast(`Added ${name} to catalog`);
    });

  return { form, edit, isComplete: Boolean(id && name), busy: page.busy, chooseIcon, add };
}
