import { useCallback, useEffect, useRef, useState } from "react";
import { listCloudReleases } from "../cloud/releases.ts";
import { commands } from "../native/commands.ts";
import { failureText, ignoreFailure } from "../native/failure.ts";
import type { Page } from "../settings/useSettingsPage.ts";

/**
 * A list that belongs to the selected product. An answer is shown only while its product is
 * selected, and only if the list has not been asked for again in the meantime.
 */
function useProductList<Item>(selectedId: string, read: (productId: string) => Promise<Item[]>) {
  const [loaded, setLoaded] = useState<{ productId: string; items: Item[] }>();
  const wanted = useRef<{ productId: string; request?: Promise<Item[]> }>(undefined);
  useEffect(() => {
    wanted.current = { productId: selectedId };
    setLoaded(undefined);
  }, [selectedId]);

  const reload = useCallback(
    async (productId: string) => {
      if (wanted.current?.productId !== productId) return;
      const request = read(productId);
      wanted.current.request = request;
      const items = await request;
      if (wanted.current.request === request) setLoaded({ productId, items });
    },
    [read],
  );

  return [loaded?.productId === selectedId ? loaded.items : [], reload] as const;
}

/** The selected product's builds, in this PC's cache and in the cloud. */
export function useReleaseLists({ user, dataRoot, selectedProductId, setPageError }: Page) {
  const [cached, reloadCached] = useProductList(selectedProductId, commands.listReleases);
  const [published, reloadPublished] = useProductList(selectedProductId, listCloudReleases);

  useEffect(() => {
    if (!user.isAdmin || !dataRoot) return;
    // A cache that cannot be read says so, and leaves the cloud's list to show what it holds.
    reloadCached(selectedProductId)
      .catch((failure) => setPageError(failureText(failure)))
      .then(() => reloadPublished(selectedProductId))
      .catch(ignoreFailure);
  }, [user.isAdmin, dataRoot, selectedProductId, reloadCached, reloadPublished, setPageError]);

  return { cached, reloadCached, published, reloadPublished };
}

export type ReleaseLists = ReturnType<typeof useReleaseLists>;
