import { changingIcons } from "../library/iconRevision.ts";
import { commands } from "../native/commands.ts";
import type { Page } from "../settings/useSettingsPage.ts";
import type { ReleaseLists } from "./useReleaseLists.ts";

const resetWarning =
  "Reset all local Orlint data? Catalog, releases, and installs will be wiped on this machine.";

export function useDangerZone(page: Page, { reloadCached }: ReleaseLists) {
  const reset = () =>
    page.run(
      async () => {
        await changingIcons(commands.resetLocalData());
        await page.onRefreshAll();
        await reloadCached(page.selectedProductId);
        page.onToast("Local data reset");
      },
      { confirm: resetWarning, keepError: true },
    );

  return { busy: page.busy, reset };
}
