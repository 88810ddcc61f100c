import { ArrowsClockwiseIcon } from "@phosphor-icons/react/ArrowsClockwise";
import { DownloadSimpleIcon } from "@phosphor-icons/react/DownloadSimple";
import { PlayIcon } from "@phosphor-icons/react/Play";
import { StopIcon } from "@phosphor-icons/react/Stop";
import type { ReactNode } from "react";
import type { ProductStatus } from "../native/types.ts";
import { ProductIcon } from "./ProductIcon.tsx";
import { type CtaState, ctaLabel, ctaState, heroMetaLine } from "./statusRules.ts";

interface Props {
  status: ProductStatus;
  dataRoot: string | null;
  busy: boolean;
  /** In per cent; null while no install runs. */
  progress: number | null;
  onCta: (state: CtaState) => void;
}

/** The head of a product page, with the one button that does the product's next step. */
export function ProductHero({ status, dataRoot, busy, progress, onCta }: Props) {
  const { product } = status;
  const state = ctaState(status);
  return (
    <section className="hero-block">
      <div>
        <div className="brand-mark">
          <ProductIcon product={product} dataRoot={dataRoot} />
          <div>
            <div className="brand-kicker">Orlint library</div>
            <h1 className="brand-title">{product.name}</h1>
          </div>
        </div>
        <p className="brand-tagline">{product.tagline}</p>
        <div className="cta-row">
          <button
            type="button"
            className={state === "running" ? "btn-primary btn-close-app" : "btn-primary"}
            disabled={busy || state === "waiting"}
            onClick={() => onCta(state)}
          >
            <CtaIcon state={state} />
            {busy ? "Working…" : ctaLabel(state)}
          </button>
          {progress !== null && <ProgressBar percent={progress} />}
          <div className="meta-line">{heroMetaLine(status)}</div>
        </div>
      </div>
      <div className="hero-tile" aria-hidden>
        <ProductIcon product={product} dataRoot={dataRoot} />
      </div>
    </section>
  );
}

const ctaIcons: Record<CtaState, ReactNode> = {
  waiting: null,
  install: <DownloadSimpleIcon size={18} weight="bold" />,
  running: <StopIcon size={18} weight="fill" />,
  update: <ArrowsClockwiseIcon size={18} weight="bold" />,
  launch: <PlayIcon size={18} weight="fill" />,
};

function CtaIcon({ state }: { state: CtaState }) {
  return ctaIcons[state];
}

function ProgressBar({ percent }: { percent: number }) {
  return (
    <div
      className="progress-track"
      role="progressbar"
      aria-label="Install progress"
      aria-valuenow={percent}
    >
      <div className="progress-fill" style={{ width: `${percent}%` }} />
    </div>
  );
}
