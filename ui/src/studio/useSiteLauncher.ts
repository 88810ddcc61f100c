import { useCallback, useEffect, useState } from "react";
import { LAUNCHER_PRODUCT_ID } from "../cloud/products.ts";
import {
  type CloudRelease,
  deleteLauncherRelease,
  listLauncherReleases,
  publishLauncherBuild,
  setLauncherLatest,
} from "../cloud/releases.ts";
import { bareVersion } from "../cloud/version.ts";
import { commands } from "../native/commands.ts";
import { ignoreFailure } from "../native/failure.ts";
import { useAction } from "../settings/useAction.ts";
import { useForm } from "../settings/useForm.ts";
import type { Page } from "../settings/useSettingsPage.ts";
import { pickBuild } from "./filePickers.ts";
import { leadingVersion, nextPatchVersion, versionFromFileName } from "./versions.ts";

export function useSiteLauncher({ user, setPageError, onToast, onRefreshAll }: Page) {
  const [form, edit] = useForm({
    version: "0.1.0",
    installer: null as string | null,
    setLatest: true,
  });
  const [builds, setBuilds] = useState<CloudRelease[]>([]);
  const { busy, run } = useAction(setPageError);

  const reloadBuilds = useCallback(async () => {
    const listed = await listLauncherReleases();
    setBuilds(listed);
    return listed;
  }, []);

  useEffect(() => {
    if (!user.isAdmin) return;
    reloadBuilds()
      .then((listed) => leadingVersion(listed) ?? commands.getAppVersion())
      .then((base) => edit({ version: nextPatchVersion(base) ?? base }), ignoreFailure);
  }, [user.isAdmin, reloadBuilds, edit]);

  /** Puts a version into its field; without one the field keeps its text. */
  function showVersion(version: string | null) {
    if (version) edit({ version });
  }

  async function chooseInstaller() {
    const installer = await pickBuild(LAUNCHER_PRODUCT_ID, "Installer");
    if (!installer) return;
    edit({ installer });
    showVersion(versionFromFileName(installer));
  }

  async function upload() {
    const { installer, setLatest } = form;
    if (!installer) return;
    // The file's own version wins: under any other, launchers would be offered the wrong build.
    const typedVersion = bareVersion(form.version);
    const version = versionFromFileName(installer) ?? typedVersion;
    if (!version) return setPageError("Version is required");
    if (version !== typedVersion) edit({ version });

    await run(async () => {
      const build = await publishLauncherBuild({ version, filePath: installer, setLatest });
      await reloadBuilds();
      edit({ installer: null });
      showVersion(nextPatchVersion(build.version));
      onToast(
        build.isLatest
          ? `Published launcher v${build.version} (latest for site)`
          : `Uploaded launcher v${build.version}`,
      );
      await onRefreshAll();
    });
  }

  const makeLatest = ({ id }: CloudRelease) =>
    run(async () => {
      await setLauncherLatest(id);
      await reloadBuilds();
      onToast("Latest launcher updated for the site");
      await onRefreshAll();
    });

  const deleteBuild = ({ id, version }: CloudRelease) =>
    run(
      async () => {
        // A failure may come once the row is gone, which the list must then show.
        await deleteLauncherRelease(id).catch(async (failure) => {
          await reloadBuilds().catch(ignoreFailure);
          throw failure;
        });
        showVersion(leadingVersion(await reloadBuilds()));
        onToast(`Deleted launcher v${version}`);
        await onRefreshAll();
      },
      { confirm: `Delete launcher v${version} from the cloud? This cannot be undone.` },
    );

  return { form, edit, builds, busy, chooseInstaller, upload, makeLatest, deleteBuild };
}
