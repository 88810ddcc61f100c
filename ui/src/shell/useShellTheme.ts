import { useState } from "react";
import {
  loadShellTheme,
  persistShellTheme,
  type ShellThemeId,
  storedShellTheme,
} from "../look/preferences.ts";

export function useShellTheme() {
  const [shellTheme, setShellTheme] = useState(storedShellTheme);

  async function load() {
    setShellTheme(await loadShellTheme());
  }

  function change(theme: ShellThemeId) {
    setShellTheme(theme);
    persistShellTheme(theme);
  }

  return { shellTheme, load, change };
}
