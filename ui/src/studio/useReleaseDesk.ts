import { isCloudLinked } from "../cloud/client.ts";
import {
  type CloudRelease,
  deleteCloudRelease,
  publishBuildToCloud,
  setCloudLatest,
} from "../cloud/releases.ts";
import { commands } from "../native/commands.ts";
import { ignoreFailure } from "../native/failure.ts";
import { useForm } from "../settings/useForm.ts";
import type { Page } from "../settings/useSettingsPage.ts";
import { pickBuild } from "./filePickers.ts";
import { changelogNotes } from "./releaseText.ts";
import type { ReleaseLists } from "./useReleaseLists.ts";
import { nextPatchVersion } from "./versions.ts";

export function useReleaseDesk(page: Page, lists: ReleaseLists) {
  const { selectedProductId: productId, selectedProduct: product } = page;
  const [form, edit] = useForm({ version: "0.1.0", notes: "", setLatest: true });
  // A build belongs to the product it was chosen for, while the form outlasts the selection.
  const [{ buildPath }, editBuild] = useForm({ buildPath: null as string | null }, productId);

  async function chooseBuild() {
    const path = await pickBuild(productId, "Executable");
    if (path) editBuild({ buildPath: path });
  }

  async function publish(path: string) {
    const { version, setLatest } = form;
    const release = { productId, version, setLatest, changelogNotes: changelogNotes(form.notes) };
    const { catalog } = await commands.uploadRelease({ ...release, sourcePath: path });
    page.onCatalogChange(catalog);

    let reach = "this PC only — cloud not linked";
    if (isCloudLinked()) {
      const copy = product ?? { name: productId };
      const { isLatest } = await publishBuildToCloud({ ...release, filePath: path, copy });
      await lists.reloadPublished(productId);
      reach = isLatest ? "local + cloud · latest" : "local + cloud";
    }
    page.onToast(`Uploaded ${productId} v${version} (${reach})`);

    await lists.reloadCached(productId);
    await page.onRefreshStatuses();
    edit({ notes: "", version: nextPatchVersion(version) ?? version });
  }

  function upload() {
    if (buildPath) page.run(() => publish(buildPath));
    else page.setPageError("Pick an .exe first");
  }

  const makeLatest = ({ id, version }: CloudRelease) =>
    page.run(async () => {
      page.onCatalogChange(await commands.setLatestVersion(productId, version));
      if (isCloudLinked()) {
        await setCloudLatest(productId, id);
        await lists.reloadPublished(productId);
      }
      await page.onRefreshStatuses();
      page.onToast(`Latest set to v${version}`);
    });

  const deleteBuild = ({ id, version }: CloudRelease) =>
    page.run(
      async () => {
        // A failure may come once the row is gone, which the list must then show.
        await deleteCloudRelease(productId, id).catch(async (failure) => {
          await lists.reloadPublished(productId).catch(ignoreFailure);
          throw failure;
        });
        await lists.reloadPublished(productId);
        page.onToast(`Deleted cloud build v${version}`);
        await page.onRefreshAll();
      },
      {
        confirm: `Delete ${productId} v${version} from the cloud? Local cache on this PC is kept.`,
      },
    );

  return {
    products: page.catalog.products,
    productId,
    product,
    selectProduct: page.selectProduct,
    busy: page.busy,
    form,
    edit,
    buildPath,
    chooseBuild,
    upload,
    cached: lists.cached,
    published: lists.published,
    makeLatest,
    deleteBuild,
  };
}
