import type { ShellThemeId } from "../look/preferences.ts";

export interface ShellTheme {
  id: ShellThemeId;
  name: string;
  blurb: string;
  swatches: [string, string, string];
}

export const shellThemes: ShellTheme[] = [
  {
    id: "ink",
    name: "Ink + clay",
    blurb: "Default hub chrome — muted slate-blue accent, no glow.",
    swatches: ["#141820", "#252b38", "#5b6b8a"],
  },
  {
    id: "quartz",
    name: "Quartz graphite",
    blurb: "Quiet instrument panel — pearl CTA, almost-neutral cool gray.",
    swatches: ["#1c1e24", "#343843", "#d4d7de"],
  },
  {
    id: "paper",
    name: "Paper on slate",
    blurb: "Lighter dark surfaces — bone CTA, softer atmosphere.",
    swatches: ["#2a2e38", "#3d4350", "#ebe6dc"],
  },
  {
    id: "stone",
    name: "Warm stone",
    blurb: "Original mineral brown — charcoal + tan CTA.",
    swatches: ["#1a1612", "#2a241c", "#d2c4a8"],
  },
  {
    id: "steel",
    name: "Cool steel",
    blurb: "Earlier crystal teal shell — brighter cyan CTA (more punch).",
    swatches: ["#0f1a22", "#1a2a36", "#5ec8e8"],
  },
];
