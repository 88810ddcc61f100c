import { AnimatePresence } from "motion/react";
import * as m from "motion/react-m";
import type { ReactNode } from "react";

interface Props {
  banner: ReactNode;
  /** Names what is on show: when it changes, the old view leaves and then the new one enters. */
  viewKey: string;
  children: ReactNode;
}

export function Stage({ banner, viewKey, children }: Props) {
  return (
    <main className="main-stage">
      <div className="hero-backdrop" />
      {banner}
      <AnimatePresence mode="wait">
        <m.div
          key={viewKey}
          className="stage-view"
          initial={{ opacity: 0, y: 8 }}
          animate={{ opacity: 1, y: 0 }}
          exit={{ opacity: 0, y: -6 }}
          transition={{ duration: 0.22, ease: [0.16, 1, 0.3, 1] }}
        >
          {children}
        </m.div>
      </AnimatePresence>
    </main>
  );
}
