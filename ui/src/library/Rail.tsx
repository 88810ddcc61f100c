import { GearSixIcon } from "@phosphor-icons/react/GearSix";
import { HouseIcon } from "@phosphor-icons/react/House";
import type { ReactNode } from "react";
import type { ProductStatus } from "../native/types.ts";
import { ProductIcon } from "./ProductIcon.tsx";

interface Props {
  /** "home", "settings" or a product id. */
  view: string;
  onSelect: (view: string) => void;
  statuses: ProductStatus[];
  dataRoot: string | null;
}

/** The main navigation: Home, the products in catalog order, and Settings at the bottom. */
export function Rail({ view, onSelect, statuses, dataRoot }: Props) {
  const leadsTo = (target: string) => ({
    active: view === target,
    onClick: () => onSelect(target),
  });
  const iconWeight = (target: string) => (view === target ? "fill" : "regular");

  return (
    <nav className="rail" aria-label="Applications">
      <RailButton label="Home" {...leadsTo("home")}>
        <HouseIcon size={22} weight={iconWeight("home")} />
      </RailButton>
      <div className="rail-divider" />
      {statuses.map(({ product, running, updateAvailable }) => (
        <RailButton
          key={product.id}
          label={product.name}
          tooltip={running ? `${product.name} — Running` : product.name}
          {...leadsTo(product.id)}
        >
          <ProductIcon product={product} dataRoot={dataRoot} />
          {(running || updateAvailable) && (
            <span className="rail-dot" data-running={running} aria-hidden />
          )}
        </RailButton>
      ))}
      <div className="rail-spacer" />
      <RailButton label="Settings" {...leadsTo("settings")}>
        <GearSixIcon size={22} weight={iconWeight("settings")} />
      </RailButton>
    </nav>
  );
}

interface ButtonProps {
  label: string;
  tooltip?: string;
  active: boolean;
  onClick: () => void;
  children: ReactNode;
}

function RailButton({ label, tooltip = label, active, onClick, children }: ButtonProps) {
  return (
    <button
      type="button"
      className="rail-btn"
      data-active={active}
      aria-label={label}
      title={tooltip}
      onClick={onClick}
    >
      {children}
    </button>
  );
}
