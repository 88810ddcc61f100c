/** This PC's preferences, kept in the page's local storage. */
import { commands } from "../native/commands.ts";
import { ignoreFailure } from "../native/failure.ts";

const shellThemeKey = "orlint.shellTheme";
const runAsAdminKey = "orlint.runAsAdmin";
const reduceMotionKey = "orlint.reduceMotion";

const shellThemeIds = ["ink", "quartz", "paper", "stone", "steel"] as const;
export type ShellThemeId = (typeof shellThemeIds)[number];

export function validShellTheme(text: string | null | undefined): ShellThemeId | null {
  return shellThemeIds.find((id) => id === text) ?? null;
}

function localShellTheme(): ShellThemeId | null {
  return validShellTheme(localStorage.getItem(shellThemeKey));
}

export function storedShellTheme(): ShellThemeId {
  return localShellTheme() ?? "ink";
}

export function applyShellTheme(theme: ShellThemeId): void {
  localStorage.setItem(shellThemeKey, theme);
  document.documentElement.dataset.shell = theme;
}

/** Applies the theme and sends it on to prefs.json, without waiting for that. */
export function persistShellTheme(theme: ShellThemeId): void {
  applyShellTheme(theme);
  commands.setShellTheme(theme).catch(ignoreFailure);
}

/** Applies and answers the theme of prefs.json, or the local one when it names none. */
export async function loadShellTheme(): Promise<ShellThemeId> {
  const prefs = await commands.getUiPrefs().catch(ignoreFailure);
  const saved = validShellTheme(prefs?.shellTheme);
  if (saved) applyShellTheme(saved);
  else persistShellTheme(storedShellTheme());
  return storedShellTheme();
}

export function runAsAdminEnabled(): boolean {
  return (localStorage.getItem(runAsAdminKey) ?? "1") === "1";
}

export function saveRunAsAdmin(on: boolean): void {
  localStorage.setItem(runAsAdminKey, on ? "1" : "0");
}

export function storedReduceMotion(): boolean {
  return localStorage.getItem(reduceMotionKey) === "1";
}

function markReduceMotion(on: boolean): void {
  document.documentElement.dataset.reduceMotion = String(on);
}

export function applyReduceMotion(on: boolean): void {
  localStorage.setItem(reduceMotionKey, on ? "1" : "0");
  markReduceMotion(on);
}

/**
 * Puts the stored look in force before the first render. A locally stored theme wins over
 * prefs.json; without one, prefs.json is left alone for `loadShellTheme` to read.
 */
export function applyStoredPreferences(): void {
  const theme = localShellTheme();
  if (theme) persistShellTheme(theme);
  markReduceMotion(storedReduceMotion());
}
