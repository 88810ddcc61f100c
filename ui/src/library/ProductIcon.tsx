import { type CSSProperties, useState } from "react";
import type { Product } from "../native/types.ts";
import { nextIconSrc, productIconSrc } from "./iconSources.ts";

interface Props {
  product: Product;
  dataRoot: string | null;
  className?: string;
  style?: CSSProperties;
}

/** A product's best image that loads. It is decorative: the name always stands beside it. */
export function ProductIcon({ product, dataRoot, className, style }: Props) {
  // A fallback holds only for the record that needed it: a fresh one gets its best image again.
  const [fallback, setFallback] = useState<{ product: Product; first: string; src: string }>();
  const first = productIconSrc(product, dataRoot);
  const src = fallback?.product === product && fallback.first === first ? fallback.src : first;

  function fallBack() {
    const next = nextIconSrc(product, dataRoot, src);
    if (next) setFallback({ product, first, src: next });
  }

  return <img src={src} alt="" className={className} style={style} onError={fallBack} />;
}
