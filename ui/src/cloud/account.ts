import type { Session, User } from "@supabase/supabase-js";
import { characterCount, cloudClient, isCloudLinked, orFail, requireCloudLink } from "./client.ts";
import type { Profile } from "./schema.ts";

export type { Profile };

export type CloudSession = Pick<Session, "access_token" | "refresh_token" | "expires_at">;

/** The signed-in user as the page holds it. */
export interface CloudUser {
  email: string;
  isAdmin: boolean;
  cloudUserId: string;
  displayName: string | null;
}

const PROFILE_COLUMNS = "id, email, display_name, is_admin";

export function toUser(profile: Profile): CloudUser {
  return {
    email: profile.email || "unknown",
    isAdmin: profile.is_admin === true,
    cloudUserId: profile.id,
    displayName: profile.display_name,
  };
}

/**
 * The name with its white space tidied. Fails unless 2 to 32 characters are left, counted as the
 * cloud counts them.
 */
export function normalizeDisplayName(text: string): string {
  const name = text.trim().replace(/\s+/g, " ");
  const length = characterCount(name);
  if (length < 2) throw new Error("Display name must be at least 2 characters");
  if (length > 32) throw new Error("Display name must be 32 characters or fewer");
  return name;
}

/** The account that the backend takes this page for; null too when it cannot be asked. */
export async function currentAccount(): Promise<User | null> {
  return (await cloudClient.auth.getUser()).data.user;
}

/** Stands in for the row of an account that has none. */
function defaultProfile(account: User, displayName: string | null): Profile {
  return { id: account.id, email: account.email ?? "", display_name: displayName, is_admin: false };
}

function renameProfile(id: string, displayName: string) {
  return cloudClient.from("profiles").update({ display_name: displayName }).eq("id", id);
}

export async function cloudSignIn(email: string, password: string) {
  requireCloudLink();
  return orFail(
    cloudClient.auth.signInWithPassword({ email: email.trim(), password }),
    "Sign in failed",
  );
}

export async function cloudSignUp(email: string, password: string, displayName: string) {
  requireCloudLink();
  if (password.length < 6) throw new Error("Password must be at least 6 characters");
  const name = normalizeDisplayName(displayName);

  const options = { data: { display_name: name } };
  const answer = await orFail(
    cloudClient.auth.signUp({ email: email.trim(), password, options }),
    "Sign up failed",
  );
  if (!answer.session) {
    throw new Error("Account created — confirm your email if required, then sign in.");
  }
  if (answer.user) await renameProfile(answer.user.id, name);
  return answer;
}

export async function cloudSignOut(): Promise<void> {
  if (!isCloudLinked()) return;
  // Only this PC's session ends: the account stays signed in wherever else it is.
  const { error } = await cloudClient.auth.signOut({ scope: "local" });
  // The client keeps the session when the cloud cannot be told, and the next start would restore it.
  // biome-ignore lint/complexity/useLiteralKeys: the client has no public way to forget a session
  if (error) await cloudClient.auth["_removeSession"]();
}

export async function getCloudSession(): Promise<CloudSession | null> {
  if (!isCloudLinked()) return null;
  return (await orFail(cloudClient.auth.getSession(), "Could not read session")).session;
}

export async function loadCloudProfile(): Promise<Profile | null> {
  if (!isCloudLinked()) return null;
  const account = await currentAccount();
  if (!account) return null;

  const profile = await orFail(
    cloudClient.from("profiles").select(PROFILE_COLUMNS).eq("id", account.id).maybeSingle(),
    "Could not load profile",
  );
  return profile ?? defaultProfile(account, null);
}

/** Renames the account, its profile and, as far as it can, its friends profile. */
export async function updateDisplayName(displayName: string): Promise<Profile> {
  requireCloudLink();
  const name = normalizeDisplayName(displayName);
  const account = await currentAccount();
  if (!account) throw new Error("Sign in to update your display name");

  const change = { display_name: name };
  await orFail(cloudClient.auth.updateUser({ data: change }), "Could not update account");
  const profile = await orFail(
    renameProfile(account.id, name).select(PROFILE_COLUMNS).maybeSingle(),
    "Could not save display name",
  );
  await cloudClient.from("roamnest_profiles").update(change).eq("user_id", account.id);
  return profile ?? defaultProfile(account, name);
}
