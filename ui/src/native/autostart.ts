/** Start at login. Loaded on demand: reach it with `import()` only. */
import { invoke } from "./invoke.ts";

export const isEnabled = () => invoke<boolean>("plugin:autostart|is_enabled");
export const enable = () => invoke("plugin:autostart|enable");
export const disable = () => invoke("plugin:autostart|disable");
