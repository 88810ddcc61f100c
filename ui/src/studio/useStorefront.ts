import { normalizeAccent } from "../cloud/accent.ts";
import { isCloudLinked } from "../cloud/client.ts";
import {
  saveCloudProduct,
  saveCloudProductOrder,
  uploadCloudIcon,
  uploadCloudIconFile,
} from "../cloud/products.ts";
import { changingIcons } from "../library/iconRevision.ts";
import { commands } from "../native/commands.ts";
import type { Product } from "../native/types.ts";
import { useForm } from "../settings/useForm.ts";
import type { Page } from "../settings/useSettingsPage.ts";
import { pickImage } from "./filePickers.ts";
import { readProductIconBytes } from "./icons.ts";

/** Publishes each product's copy and icon, then their order. Answers how many icons went up. */
async function publishProducts(products: Product[], dataRoot: string): Promise<number> {
  let iconCount = 0;
  for (const product of products) {
    await saveCloudProduct(product);
    const icon = await readProductIconBytes(product, dataRoot);
    if (!icon) continue;
    await uploadCloudIcon(product.id, icon.bytes, icon.extension, product);
    iconCount++;
  }
  await saveCloudProductOrder(products);
  return iconCount;
}

/** How the products present themselves: the selected one's icon and copy, and the whole catalog. */
export function useStorefront(page: Page) {
  const { selectedProduct, dataRoot, busy } = page;
  const storedCopy = {
    tagline: selectedProduct?.tagline ?? "",
    description: selectedProduct?.description ?? "",
    accent: normalizeAccent(selectedProduct?.accent),
  };
  const [copy, edit] = useForm(storedCopy, selectedProduct);

  async function changeIcon(product: Product) {
    const path = await pickImage("Icon");
    if (!path) return;
    await page.run(async () => {
      page.onCatalogChange(await changingIcons(commands.setProductIcon(product.id, path)));
      if (isCloudLinked()) await uploadCloudIconFile(product.id, path, product);
      const reach = isCloudLinked() ? "synced to all PCs" : "this PC only";
      page.onToast(`Icon updated for ${product.name} (${reach})`);
      await page.onRefreshStatuses();
    });
  }

  const saveCopy = (product: Product) =>
    page.run(async () => {
      const { tagline, description, accent } = copy;
      page.onCatalogChange(
        await commands.updateProductCopy(product.id, tagline, description, accent),
      );
      await saveCloudProduct({ ...product, ...copy });
      await page.onRefreshStatuses();
      page.onToast(`Saved — accent ${accent}`);
    });

  const publishCatalog = () =>
    page.run(async () => {
      const { products } = page.catalog;
      const iconCount = await publishProducts(products, dataRoot || (await commands.getDataRoot()));
      page.onToast(`Published ${products.length} apps, ${iconCount} icons`);
    });

  return {
    product: selectedProduct,
    dataRoot,
    busy,
    copy,
    edit,
    changeIcon,
    saveCopy,
    publishCatalog,
  };
}

export type StorefrontState = ReturnType<typeof useStorefront>;
