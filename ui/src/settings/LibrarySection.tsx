import { CaretDownIcon } from "@phosphor-icons/react/CaretDown";
import { CaretUpIcon } from "@phosphor-icons/react/CaretUp";
import { TrashIcon } from "@phosphor-icons/react/Trash";
import type { ComponentProps } from "react";
import { ProductIcon } from "../library/ProductIcon.tsx";
import type { ProductStatus } from "../native/types.ts";
import { statusPills } from "./libraryRules.ts";
import { SettingsCard } from "./SettingsCard.tsx";
import type { useLibrary } from "./useLibrary.ts";

type Library = ReturnType<typeof useLibrary>;

const moves = [
  { step: -1, direction: "up", Icon: CaretUpIcon },
  { step: 1, direction: "down", Icon: CaretDownIcon },
] as const;

function TrashButton({ children, ...button }: ComponentProps<"button">) {
  return (
    <button type="button" className="btn-ghost settings-uninstall btn-with-icon" {...button}>
      <TrashIcon size={16} />
      {children}
    </button>
  );
}

interface RowProps {
  library: Library;
  status: ProductStatus;
  position: number;
}

function LibraryRow({ library, status, position }: RowProps) {
  const { isAdmin, statuses, dataRoot, busy, uninstall, move, remove } = library;
  const { product } = status;

  return (
    <div className="settings-lib-row">
      {isAdmin && (
        <div className="reorder-controls">
          {moves.map(({ step, direction, Icon }) => (
            <button
              key={direction}
              type="button"
              className="reorder-btn"
              title={`Move ${direction}`}
              aria-label={`Move ${product.name} ${direction}`}
              disabled={busy || !statuses[position + step]}
              onClick={() => move(product, step)}
            >
              <Icon size={14} weight="bold" />
            </button>
          ))}
        </div>
      )}
      <ProductIcon product={product} dataRoot={dataRoot} />
      <div className="settings-lib-name">
        <strong>{product.name}</strong>
        <div className="settings-lib-meta">
          {statusPills(status).map(({ text, tone }) => (
            <span
              key={text}
              className={tone ? `settings-pill settings-pill-${tone}` : "settings-pill"}
            >
              {text}
            </span>
          ))}
        </div>
      </div>
      <div className="settings-lib-actions">
        {status.installed && (
          <TrashButton disabled={busy} onClick={() => uninstall(product)}>
            Uninstall
          </TrashButton>
        )}
        {isAdmin && (
          <TrashButton
            title="Remove from catalog (local + cloud)"
            disabled={busy}
            onClick={() => remove(product)}
          >
            Remove
          </TrashButton>
        )}
      </div>
    </div>
  );
}

export function LibrarySection(library: Library) {
  const whatToDo = library.isAdmin
    ? "Reorder the rail, uninstall local copies, or remove apps from the catalog."
    : "Catalog order is set by your admin.";

  return (
    <SettingsCard section="library" description={`Installed apps on this PC. ${whatToDo}`}>
      <div className="settings-lib">
        {library.statuses.map((status, position) => (
          <LibraryRow
            key={status.product.id}
            library={library}
            status={status}
            position={position}
          />
        ))}
      </div>
    </SettingsCard>
  );
}
