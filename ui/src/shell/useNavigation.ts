import { useEffect, useLayoutEffect, useState } from "react";
import type { ProductTab } from "../library/ProductTabs.tsx";
import { applyAccentSkin, applyLauncherSkin } from "../look/accentSkin.ts";
import type { Catalog, Product } from "../native/types.ts";

const viewKey = "orlint.selectedView";

/** The catalog's product whose page a view is. "home" and "settings" are never a product's id. */
function productOfView(view: string, catalog: Catalog | null): Product | undefined {
  return catalog?.products.find(({ id }) => id === view);
}

function storedView(): string {
  const view = localStorage.getItem(viewKey) ?? "home";
  // Earlier releases called the settings page "admin".
  return view === "admin" ? "settings" : view;
}

function repairedView(view: string, catalog: Catalog): string {
  return view === "settings" || productOfView(view, catalog) ? view : "home";
}

export type Navigation = ReturnType<typeof useNavigation>;

/**
 * The view on show ("home", "settings" or a product id), remembered between runs, and its skin. The
 * screens outside the shell, such as the sign-in, wear the launcher's own look, whatever the view.
 */
export function useNavigation(catalog: Catalog | null, inShell: boolean) {
  // Null until the first repair, so that the stored view is read before anything overwrites it.
  const [chosenView, setView] = useState<string | null>(null);
  const [productTab, setProductTab] = useState<ProductTab>("overview");
  const view = chosenView ?? "home";
  const product = productOfView(view, catalog);
  const accent = inShell && product && (product.accent || "slate");

  useEffect(() => {
    if (chosenView) localStorage.setItem(viewKey, chosenView);
  }, [chosenView]);

  useLayoutEffect(() => {
    if (accent) applyAccentSkin(accent);
    else applyLauncherSkin();
  }, [accent]);

  /** Leaves a view that this catalog has no product for. The first call restores the stored one. */
  function repairView(fresh: Catalog) {
    setView((current) => repairedView(current ?? storedView(), fresh));
  }

  function openProduct(productId: string) {
    setView(productId);
    setProductTab("overview");
  }

  const isProductView = product !== undefined;
  return { view, isProductView, productTab, setView, setProductTab, openProduct, repairView };
}
