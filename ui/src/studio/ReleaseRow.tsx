import type { ComponentProps, ReactNode } from "react";

interface Props {
  version: string;
  summary: string;
  /** Further lines under the summary. */
  details?: ReactNode;
  /** What stands at the row's right-hand end. */
  children?: ReactNode;
}

export function ReleaseRow({ version, summary, details, children }: Props) {
  return (
    <div className="release-row">
      <div className="release-row-text">
        <strong>v{version}</strong>
        <div className="meta-line">{summary}</div>
        {details}
      </div>
      {children && <div className="release-row-actions">{children}</div>}
    </div>
  );
}

type ActionProps = Pick<ComponentProps<"button">, "disabled" | "onClick">;

export function MakeLatestButton(action: ActionProps) {
  return (
    <button type="button" className="btn-ghost" {...action}>
      Make latest
    </button>
  );
}

export function DeleteButton(action: ActionProps) {
  return (
    <button type="button" className="btn-ghost settings-uninstall" {...action}>
      Delete
    </button>
  );
}
