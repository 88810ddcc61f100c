import { type ReactNode, useState } from "react";
import { UserChip } from "../look/UserChip.tsx";
import { SettingsNav } from "./SettingsNav.tsx";
import { personalSections, type SectionId } from "./sections.ts";
import type { Page } from "./useSettingsPage.ts";

interface Props {
  page: Page;
  cards: Record<SectionId, ReactNode>;
}

/** The top bar, the error line and the navigation, around the card of the active section. */
export function SettingsFrame({ page: { user, pageError, onLogout }, cards }: Props) {
  const [activeSection, setActiveSection] = useState<SectionId>("appearance");
  const mayShow = user.isAdmin || personalSections.includes(activeSection);

  return (
    <div className="stage-content settings-page">
      <div className="top-bar">
        <div>
          <div className="brand-kicker">Settings</div>
          <h1 className="brand-title">Preferences & studio</h1>
        </div>
        <UserChip user={user} displayName={user.displayName} onSignOut={onLogout} />
      </div>
      {pageError && (
        <p className="error-text" role="alert">
          {pageError}
        </p>
      )}
      <div className="settings-layout">
        <SettingsNav active={activeSection} isAdmin={user.isAdmin} onSelect={setActiveSection} />
        {/* Keyed, so that each section opens scrolled to its top. */}
        <div className="settings-panel" key={activeSection}>
          {mayShow && cards[activeSection]}
        </div>
      </div>
    </div>
  );
}
