import { type CSSProperties, useState } from "react";
import type { Product } from "../native/types.ts";
import { useIconRevision } from "./iconRevision.ts";
import { nextIconSrc, productIconSrc } from "./iconSources.ts";

interface Props {
  product: Product;
  dataRoot: string | null;
  className?: string;
  style?: CSSProperties;
}

/** A product's best image that loads. It is decorative: the name always stands beside it. */
export function ProductIcon({ product, dataRoot, className, style }: Props) {
  const revision = useIconRevision();
  // A fallback holds only for the record, data root and icon revision that needed it: with a fresh
  // one, the best image is tried again.
  const [fallback, setFallback] = useState<{
    product: Product;
    dataRoot: string | null;
    revision: number;
    src: string;
  }>();
  const holds =
    fallback?.product === product &&
    fallback.dataRoot === dataRoot &&
    fallback.revision === revision;
  const src = holds ? fallback.src : productIconSrc(product, dataRoot, revision);

  function fallBack() {
    const next = nextIconSrc(product, dataRoot, src, revision);
    if (next) setFallback({ product, dataRoot, revision, src: next });
  }

  return <img src={src} alt="" className={className} style={style} onError={fallBack} />;
}
