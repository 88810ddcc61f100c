import { deleteCloudProduct, saveCloudProductOrder } from "../cloud/products.ts";
import { commands } from "../native/commands.ts";
import type { Product } from "../native/types.ts";
import { moved, type Step } from "./libraryRules.ts";
import type { Page } from "./useSettingsPage.ts";

const removalWarning =
  "This deletes it on this PC and from the cloud, with its releases and its icon. Other machines pick up the removal on next launch. You can re-add it afterward.";

export function useLibrary(page: Page) {
  const { user, catalog, statuses, dataRoot, busy } = page;

  const uninstall = ({ id, name }: Product) =>
    page.run(
      async () => {
        await commands.uninstallProduct(id);
        await page.onRefreshStatuses();
        page.onToast(`Uninstalled ${name}`);
      },
      { confirm: `Uninstall ${name} from this PC? You can install it again later.` },
    );

  async function move(product: Product, step: Step) {
    const order = user.isAdmin && moved(catalog.products, product.id, step);
    if (!order) return;
    await page.run(async () => {
      page.onCatalogChange(await commands.reorderProducts(order.map(({ id }) => id)));
      await page.onRefreshStatuses();
      await saveCloudProductOrder(order);
      page.onToast("Order saved for everyone");
    });
  }

  const remove = ({ id, name }: Product) =>
    page.run(
      async () => {
        // The cloud goes first: a product deleted only here would return with the next sync.
        await deleteCloudProduct(id);
        page.onCatalogChange(await commands.deleteProduct(id));
        await page.onRefreshAll();
        page.onToast(`Removed ${name}`);
      },
      { confirm: `Remove ${name} from the catalog?\n\n${removalWarning}` },
    );

  return { isAdmin: user.isAdmin, statuses, dataRoot, busy, uninstall, move, remove };
}
