import { AnimatePresence } from "motion/react";
import * as m from "motion/react-m";
import { useState } from "react";
import { flushSync } from "react-dom";

const toastMs = 3200;

export function useToast() {
  const [toastMessage, setToastMessage] = useState<string | null>(null);

  function showToast(text: string) {
    // Rendered at once, or an earlier toast's timer could clear the text before it ever showed.
    flushSync(() => setToastMessage(text));
    setTimeout(() => setToastMessage(null), toastMs);
  }

  return { toastMessage, showToast };
}

export function Toast({ message }: { message: string | null }) {
  return (
    <AnimatePresence>
      {message && (
        <m.div
          className="toast"
          role="status"
          aria-live="polite"
          initial={{ opacity: 0, y: 12 }}
          animate={{ opacity: 1, y: 0 }}
          exit={{ opacity: 0, y: 8 }}
          transition={{ type: "spring", stiffness: 260, damping: 24 }}
        >
          {message}
        </m.div>
      )}
    </AnimatePresence>
  );
}
