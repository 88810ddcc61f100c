import type { ReactNode } from "react";
import { type SectionId, sections } from "./sections.ts";

interface HeadProps {
  icon: ReactNode;
  title: string;
  description?: string;
  /** A control at the head's right-hand end. */
  action?: ReactNode;
}

function SettingsCardHead({ icon, title, description, action }: HeadProps) {
  return (
    <header className="settings-card-head">
      {icon}
      <div>
        <h2>{title}</h2>
        {description && <p className="meta-line">{description}</p>}
      </div>
      {action}
    </header>
  );
}

const toneClasses = {
  plain: "settings-card",
  studio: "settings-card settings-card-accent",
  danger: "settings-card settings-danger",
};

interface Props extends Pick<HeadProps, "description" | "action"> {
  section: SectionId;
  tone?: keyof typeof toneClasses;
  children: ReactNode;
}

export function SettingsCard({ section, tone = "plain", children, ...head }: Props) {
  const { label, icon: Icon } = sections[section];
  return (
    <section className={toneClasses[tone]}>
      <SettingsCardHead icon={<Icon size={22} weight="duotone" />} title={label} {...head} />
      {children}
    </section>
  );
}
