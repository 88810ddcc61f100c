import { useEffect, useState } from "react";
import type { ShellThemeId } from "../look/preferences.ts";
import { commands } from "../native/commands.ts";
import { failureText } from "../native/failure.ts";
import type { Catalog, ProductStatus, User } from "../native/types.ts";
import { useAction } from "./useAction.ts";

export interface SettingsPageProps {
  user: User & { displayName?: string | null };
  catalog: Catalog;
  statuses: ProductStatus[];
  dataRoot: string | null;
  shellTheme: ShellThemeId;
  onShellThemeChange: (theme: ShellThemeId) => void;
  onCatalogChange: (catalog: Catalog) => void;
  onToast: (text: string) => void;
  onRefreshStatuses: () => Promise<void>;
  onLogout: () => void;
  onRefreshAll: () => Promise<void>;
  onDisplayNameSaved: (name: string) => void;
}

/** The product that the studio works on. When it leaves the catalog, the first one takes over. */
function useProductSelection({ products }: Catalog) {
  const [first] = products;
  const [selectedProductId, selectProduct] = useState(first?.id ?? "ferrymoth");
  const selectedProduct = products.find(({ id }) => id === selectedProductId);
  if (!selectedProduct && first) selectProduct(first.id);
  return { selectedProductId, selectedProduct, selectProduct };
}

/** The shell's data root or, when the shell has none, the native side's; empty until known. */
function useDataRoot(given: string | null, setPageError: (text: string) => void): string {
  const [asked, setAsked] = useState("");
  useEffect(() => {
    if (given) return;
    commands.getDataRoot().then(setAsked, (failure) => setPageError(failureText(failure)));
  }, [given, setPageError]);
  return given || asked;
}

/** What all sections share: the shell's properties, the error line, `busy` and the selection. */
export function useSettingsPage(props: SettingsPageProps) {
  const [pageError, setPageError] = useState<string | null>(null);
  const action = useAction(setPageError);
  const selection = useProductSelection(props.catalog);
  const dataRoot = useDataRoot(props.dataRoot, setPageError);
  return { ...props, ...action, ...selection, dataRoot, pageError, setPageError };
}

export type Page = ReturnType<typeof useSettingsPage>;
