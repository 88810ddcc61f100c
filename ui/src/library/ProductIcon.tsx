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
  // A fallback holds only for the record and data root that needed it: with a fresh one, the
  // best image is tried again.
  const [fallback, setFallback] = useState<Pick<Props, "product" | "dataRoot"> & { src: string }>();
  const holds = fallback?.product === product && fallback.dataRoot === dataRoot;
  const src = holds ? fallback.src : productIconSrc(product, dataRoot);

  function fallBack() {
    const next = nextIconSrc(product, dataRoot, src);
    if (next) setFallback({ product, dataRoot, src: next });
  }

  return <img src={src} alt="" className={className} style={style} onError={fallBack} />;
}
