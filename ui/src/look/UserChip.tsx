import type { User } from "../native/types.ts";

interface Props {
  user: User;
  /** Shown before the e-mail, unless it is blank. */
  displayName?: string | null;
  onSignOut: () => void;
}

/** Who is signed in, and the way out: the right-hand end of every top bar. */
export function UserChip({ user, displayName, onSignOut }: Props) {
  const parts = [displayName?.trim(), user.email, user.isAdmin && "admin"];
  return (
    <div className="user-chip">
      <span>{parts.filter(Boolean).join(" · ")}</span>
      <button type="button" onClick={onSignOut}>
        Sign out
      </button>
    </div>
  );
}
