import { SettingsCard } from "./SettingsCard.tsx";
import { shellThemes } from "./shellThemes.ts";
import type { useAppearance } from "./useAppearance.ts";

export function AppearanceSection({ shellTheme, choose }: ReturnType<typeof useAppearance>) {
  return (
    <SettingsCard
      section="appearance"
      description="Shell theme for Home, Settings, and the app rail. Product pages still use each app's accent."
    >
      <div className="theme-grid" role="radiogroup" aria-label="Shell theme">
        {shellThemes.map((theme) => (
          // biome-ignore lint/a11y/useSemanticElements: an input cannot hold the preview.
          <button
            key={theme.id}
            type="button"
            className="theme-option"
            role="radio"
            aria-checked={theme.id === shellTheme}
            data-active={theme.id === shellTheme}
            onClick={() => choose(theme)}
          >
            <div className="theme-swatches" aria-hidden>
              {theme.swatches.map((background) => (
                <span key={background} style={{ background }} />
              ))}
            </div>
            <strong>{theme.name}</strong>
            <span className="meta-line">{theme.blurb}</span>
          </button>
        ))}
      </div>
    </SettingsCard>
  );
}
