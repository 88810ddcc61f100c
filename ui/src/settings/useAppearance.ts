import type { ShellTheme } from "./shellThemes.ts";
import type { Page } from "./useSettingsPage.ts";

export function useAppearance({ shellTheme, onShellThemeChange, onToast }: Page) {
  function choose({ id, name }: ShellTheme) {
    onShellThemeChange(id);
    onToast(`${name} applied`);
  }

  return { shellTheme, choose };
}
