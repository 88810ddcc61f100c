import type { ProductStatus } from "../native/types.ts";
import { ProductIcon } from "./ProductIcon.tsx";
import { cardStatusLine } from "./statusRules.ts";

interface CardProps {
  dataRoot: string | null;
  busy: boolean;
  onOpen: (productId: string) => void;
  onQuit: (productId: string) => void;
}

/** The library: one card per product of the catalog. */
export function HomeView({ statuses, ...card }: CardProps & { statuses: ProductStatus[] }) {
  return (
    <div className="home-view">
      <header>
        <div className="brand-kicker">Orlint</div>
        <h1 className="brand-title">Your tools, one rail</h1>
        <p className="brand-tagline">Install, update, and launch your catalog.</p>
      </header>
      <div className="home-grid">
        {statuses.map((status) => (
          <HomeCard key={status.product.id} status={status} {...card} />
        ))}
      </div>
    </div>
  );
}

function HomeCard({
  status,
  dataRoot,
  busy,
  onOpen,
  onQuit,
}: CardProps & { status: ProductStatus }) {
  const { product } = status;
  return (
    <div className="home-card-wrap">
      <button type="button" className="home-card" onClick={() => onOpen(product.id)}>
        <ProductIcon product={product} dataRoot={dataRoot} />
        <div>
          <div className="font-display home-card-name">{product.name}</div>
          <div className="meta-line home-card-tagline">{product.tagline}</div>
          <div className="meta-line home-card-status">{cardStatusLine(status)}</div>
        </div>
      </button>
      {status.running && (
        <button
          type="button"
          className="home-close-btn"
          disabled={busy}
          onClick={() => onQuit(product.id)}
        >
          Close
        </button>
      )}
    </div>
  );
}
