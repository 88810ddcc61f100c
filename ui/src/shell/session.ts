/** The page signs in against the cloud, and hands the session over to the native side. */
import {
  type CloudSession,
  getCloudSession,
  loadCloudProfile,
  type Profile,
  toUser,
} from "../cloud/account.ts";
import { isCloudLinked } from "../cloud/client.ts";
import { commands } from "../native/commands.ts";
import { ignoreFailure } from "../native/failure.ts";
import type { User } from "../native/types.ts";

/** Only a user of the cloud has a display name. */
export type SignedInUser = User & { displayName?: string | null };

async function handOver(profile: Profile, session: CloudSession | null): Promise<SignedInUser> {
  await commands.syncCloudSession(
    profile.email,
    profile.is_admin,
    profile.id,
    session?.access_token,
    session?.refresh_token,
    session?.expires_at,
  );
  return toUser(profile);
}

/** Hands over the session of a sign-in or sign-up that has just succeeded. */
export async function adoptNewSession(): Promise<SignedInUser> {
  const profile = await loadCloudProfile();
  if (!profile) throw new Error("Signed in but profile is missing. Try again or contact support.");
  return handOver(profile, await getCloudSession());
}

/** Hands over the session that the cloud client has kept, if there is one. */
export async function restoreCloudSession(): Promise<SignedInUser | null> {
  const session = await getCloudSession();
  if (!session) return null;
  const profile = await loadCloudProfile();
  return profile && handOver(profile, session);
}

/** Who is signed in when no session was restored. In a linked build nobody is, on either side. */
export async function userWithoutSession(): Promise<SignedInUser | null> {
  if (!isCloudLinked()) return commands.getCurrentUser();
  await commands.logout().catch(ignoreFailure);
  return null;
}
