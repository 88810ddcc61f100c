import { useEffect, useState } from "react";
import { runAsAdminEnabled } from "../look/preferences.ts";
import { commands } from "../native/commands.ts";
import { listen } from "../native/events.ts";
import { failureText, ignoreFailure } from "../native/failure.ts";
import type { Catalog } from "../native/types.ts";
import { installLatestBuild } from "./installLatestBuild.ts";
import type { CtaState } from "./statusRules.ts";

const fullBarMs = 400;

/** The one progress bar's value: it follows "install-progress", whichever product that names. */
function useInstallProgress() {
  const [percent, setPercent] = useState<number | null>(null);
  useEffect(() => {
    const listening = listen("install-progress", ({ payload }) => {
      setPercent(payload.percent);
      if (payload.stage === "done") setTimeout(() => setPercent(null), fullBarMs);
    }).catch(ignoreFailure);
    return () => void listening.then((unlisten) => unlisten?.()).catch(ignoreFailure);
  }, []);
  return [percent, setPercent] as const;
}

interface Shell {
  onCatalogChange: (catalog: Catalog) => void;
  refreshStatuses: () => Promise<void>;
  showToast: (text: string) => void;
}

export type ProductActions = ReturnType<typeof useProductActions>;

/** Install, update, launch and close: one action at a time, each ending in one toast. */
export function useProductActions({ onCatalogChange, refreshStatuses, showToast }: Shell) {
  const [actionBusy, setActionBusy] = useState(false);
  const [progressPercent, setProgressPercent] = useInstallProgress();

  /** Runs an action that answers its toast. */
  async function run(action: () => Promise<string>) {
    setActionBusy(true);
    const outcome = await action().catch(failureText);
    showToast(outcome);
    setActionBusy(false);
  }

  /** An action of the product page's button, whose bar goes when it ends. */
  const runCta = (action: () => Promise<string>) =>
    run(() => action().finally(() => setProgressPercent(null)));

  const install = (productId: string, toast: string) =>
    runCta(async () => {
      setProgressPercent(0);
      await installLatestBuild(productId, { onProgress: setProgressPercent, onCatalogChange });
      await refreshStatuses();
      return toast;
    });

  const launch = (productId: string) =>
    runCta(async () => {
      const runAsAdmin = runAsAdminEnabled();
      await commands.launchProduct(productId, runAsAdmin);
      return runAsAdmin ? "Launched (admin)" : "Launched";
    });

  /** Leaves the bar alone: a close is no install. */
  const closeProduct = (productId: string) =>
    run(async () => {
      await commands.quitProduct(productId);
      await refreshStatuses();
      return "Closed";
    });

  function handleCta(productId: string, state: CtaState) {
    switch (state) {
      case "install":
        return install(productId, "Installed");
      case "update":
        return install(productId, "Updated");
      case "launch":
        return launch(productId);
      case "running":
        return closeProduct(productId);
    }
  }

  return { actionBusy, progressPercent, handleCta, closeProduct };
}
