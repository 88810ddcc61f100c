import { personalSections, type SectionId, sections, studioSections } from "./sections.ts";

interface Props {
  active: SectionId;
  isAdmin: boolean;
  onSelect: (section: SectionId) => void;
}

export function SettingsNav({ active, isAdmin, onSelect }: Props) {
  function button(id: SectionId) {
    const { label, icon: Icon } = sections[id];
    return (
      <button
        key={id}
        type="button"
        className="settings-nav-btn"
        data-active={id === active}
        aria-current={id === active ? "page" : undefined}
        onClick={() => onSelect(id)}
      >
        <Icon size={18} weight="duotone" />
        {label}
      </button>
    );
  }

  const group = (caption: string, ids: SectionId[]) => (
    <div className="settings-nav-group">
      <span className="settings-nav-label">{caption}</span>
      {ids.map(button)}
    </div>
  );

  return (
    <nav className="settings-nav" aria-label="Settings sections">
      {group("Personal", personalSections)}
      {isAdmin && group("Studio", studioSections)}
    </nav>
  );
}
