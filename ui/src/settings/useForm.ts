import { useCallback, useState } from "react";

/**
 * A form's fields, and the function that changes some of them. Whenever `source` becomes another
 * value, the edits are dropped and the form starts again from `initial`.
 */
export function useForm<Fields extends object>(initial: Fields, source?: unknown) {
  const [fields, setFields] = useState(initial);
  const [filledFrom, setFilledFrom] = useState(source);
  if (filledFrom !== source) {
    setFilledFrom(source);
    setFields(initial);
  }

  const edit = useCallback((change: Partial<Fields>) => {
    setFields((current) => ({ ...current, ...change }));
  }, []);
  return [fields, edit] as const;
}
