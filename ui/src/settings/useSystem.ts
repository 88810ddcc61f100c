import { useEffect, useState } from "react";
import {
  applyReduceMotion,
  runAsAdminEnabled,
  saveRunAsAdmin,
  storedReduceMotion,
} from "../look/preferences.ts";
import { failureText, ignoreFailure } from "../native/failure.ts";
import { openPath } from "../native/opener.ts";
import type { Page } from "./useSettingsPage.ts";

export interface Switch {
  checked: boolean;
  disabled?: boolean;
  onChange: (on: boolean) => void;
}

/** A switch on a stored preference, which is written when the page opens and at every change. */
function usePreference(read: () => boolean, write: (on: boolean) => void): Switch {
  const [checked, onChange] = useState(read);
  useEffect(() => write(checked), [write, checked]);
  return { checked, onChange };
}

const loadAutostart = () => import("../native/autostart.ts");

/** Moves only once the system has accepted the change. */
function useStartWithWindows({ busy, run, onToast }: Page): Switch {
  const [checked, setChecked] = useState(false);
  useEffect(() => {
    loadAutostart()
      .then((autostart) => autostart.isEnabled())
      .then(setChecked, ignoreFailure);
  }, []);

  const onChange = (on: boolean) =>
    run(async () => {
      const autostart = await loadAutostart();
      await (on ? autostart.enable() : autostart.disable());
      setChecked(on);
      onToast(on ? "Orlint will open when Windows starts" : "Startup launch turned off");
    });

  return { checked, disabled: busy, onChange };
}

export function useSystem(page: Page) {
  const { dataRoot, onToast } = page;
  const startWithWindows = useStartWithWindows(page);
  const launchAsAdmin = usePreference(runAsAdminEnabled, saveRunAsAdmin);
  const reduceMotion = usePreference(storedReduceMotion, applyReduceMotion);
  const openFolder = () => openPath(dataRoot).catch((failure) => onToast(failureText(failure)));
  return { dataRoot, openFolder, startWithWindows, launchAsAdmin, reduceMotion };
}
