import { useState } from "react";
import { cloudSignIn, cloudSignOut, cloudSignUp } from "../cloud/account.ts";
import { commands } from "../native/commands.ts";
import { failureText, ignoreFailure } from "../native/failure.ts";
import type { Catalog, ProductStatus } from "../native/types.ts";
import {
  adoptNewSession,
  restoreCloudSession,
  type SignedInUser,
  userWithoutSession,
} from "./session.ts";
import { syncCatalog } from "./syncCatalog.ts";

/** Reads everything afresh. The sync needs the session, and the statuses follow from the sync. */
async function readEverything() {
  const [restoredUser, dataRoot, appVersion] = await Promise.all([
    restoreCloudSession().catch(ignoreFailure),
    commands.getDataRoot().catch(ignoreFailure),
    commands.getAppVersion().catch(ignoreFailure),
  ]);
  const catalog = await syncCatalog();
  const statuses = await commands.getAllStatuses();
  const user = restoredUser ?? (await userWithoutSession());
  return { user, catalog, statuses, dataRoot, appVersion };
}

export type LauncherData = ReturnType<typeof useLauncherData>;

/** What the page knows of the native side and the account, and the routines that change it. */
export function useLauncherData(showToast: (text: string) => void) {
  const [user, setUser] = useState<SignedInUser | null>(null);
  const [catalog, setCatalog] = useState<Catalog | null>(null);
  const [statuses, setStatuses] = useState<ProductStatus[]>([]);
  const [dataRoot, setDataRoot] = useState<string | null>(null);
  const [appVersion, setAppVersion] = useState<string | null>(null);

  /** Replaces all of it and answers what was read; a failure changes nothing. */
  async function reload() {
    const fresh = await readEverything();
    setUser(fresh.user);
    setCatalog(fresh.catalog);
    setStatuses(fresh.statuses);
    setDataRoot(fresh.dataRoot);
    if (fresh.appVersion) setAppVersion(fresh.appVersion);
    return fresh;
  }

  async function refreshStatuses() {
    setStatuses(await commands.getAllStatuses());
  }

  async function completeSignIn() {
    const signedIn = await adoptNewSession();
    setUser(signedIn);
    setCatalog(await syncCatalog());
    await refreshStatuses();
    showToast(signedIn.isAdmin ? "Signed in as admin" : "Signed in");
  }

  async function handleSignIn(email: string, password: string) {
    await cloudSignIn(email, password);
    await completeSignIn();
  }

  async function handleSignUp(email: string, password: string, displayName: string) {
    await cloudSignUp(email, password, displayName);
    await completeSignIn();
  }

  /** A failure is toasted. While the native side keeps a session the shell stays, for a retry. */
  async function handleSignOut() {
    try {
      await cloudSignOut();
      await commands.logout();
      setUser(null);
      await refreshStatuses();
    } catch (failure) {
      showToast(failureText(failure));
    }
  }

  function setDisplayName(displayName: string) {
    setUser((current) => current && { ...current, displayName });
  }

  return {
    user,
    catalog,
    statuses,
    dataRoot,
    appVersion,
    reload,
    refreshStatuses,
    setCatalog,
    setDisplayName,
    handleSignIn,
    handleSignUp,
    handleSignOut,
  };
}
