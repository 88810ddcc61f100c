import type { ChangelogEntry, Product } from "../native/types.ts";

const productTabs = [
  { id: "overview", label: "Overview" },
  { id: "changelog", label: "Changelog" },
] as const;

export type ProductTab = (typeof productTabs)[number]["id"];

interface TabsProps {
  tab: ProductTab;
  onChange: (tab: ProductTab) => void;
}

export function ProductTabs({ tab, onChange }: TabsProps) {
  return (
    <div className="pill-nav" role="tablist" aria-label="Product sections">
      {productTabs.map(({ id, label }) => (
        <button
          key={id}
          type="button"
          role="tab"
          aria-selected={id === tab}
          data-active={id === tab}
          onClick={() => onChange(id)}
        >
          {label}
        </button>
      ))}
    </div>
  );
}

/** The content of the chosen tab. It scrolls by itself; the page never does. */
export function ProductPanel({ tab, product }: { tab: ProductTab; product: Product }) {
  return (
    <div className="panel" role="tabpanel">
      <div className="panel-scroll">
        {tab === "overview" ? (
          <OverviewTab product={product} />
        ) : (
          <ChangelogTab product={product} />
        )}
      </div>
    </div>
  );
}

function OverviewTab({ product }: { product: Product }) {
  return (
    <>
      <h2>Overview</h2>
      <p className="empty-note product-description">{product.description}</p>
      <TextList className="feature-list" texts={product.features} />
    </>
  );
}

function ChangelogTab({ product }: { product: Product }) {
  if (product.changelog.length === 0) {
    return <p className="empty-note">No changelog entries yet.</p>;
  }
  return (
    <>
      <h2>Changelog</h2>
      {product.changelog.map((entry) => (
        <ChangelogItem key={`${entry.version}-${entry.date}`} {...entry} />
      ))}
    </>
  );
}

function ChangelogItem({ version, date, notes }: ChangelogEntry) {
  return (
    <article className="changelog-item">
      <div className="changelog-head">
        <strong className="font-display changelog-version">v{version}</strong>
        <span className="meta-line">{date}</span>
      </div>
      <TextList className="changelog-notes" texts={notes} />
    </article>
  );
}

function TextList({ className, texts }: { className: string; texts: string[] }) {
  return (
    <ul className={className}>
      {texts.map((text, position) => (
        // biome-ignore lint/suspicious/noArrayIndexKey: texts may repeat, and items hold no state
        <li key={position}>
          <span>{text}</span>
        </li>
      ))}
    </ul>
  );
}
