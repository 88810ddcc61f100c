import { createClient } from "@supabase/supabase-js";
import type { Database } from "./schema.ts";

/** The base URL to use for a configured one: "http://" is raised to "https://". */
export function normalizeCloudUrl(setting: string | undefined): string | null {
  const url = setting?.trim();
  if (!url) return null;
  return url.startsWith("http://") ? url.replace("http", "https") : url.replace(/\/$/, "");
}

const cloudUrl = normalizeCloudUrl(import.meta.env.VITE_SUPABASE_URL);
const anonKey: string | undefined = import.meta.env.VITE_SUPABASE_ANON_KEY?.trim();

/** The characters of a text as the cloud counts them: by code point, so that an emoji is one. */
export const characterCount = (text: string) => [...text].length;

/** Whether this build carries the cloud's settings. */
export function isCloudLinked(): boolean {
  return Boolean(cloudUrl && anonKey);
}

export function requireCloudLink(): void {
  if (!isCloudLinked()) throw new Error("Orlint cloud is not linked on this build");
}

if (!isCloudLinked()) {
  console.warn(
    "[orlint] Missing VITE_SUPABASE_URL or VITE_SUPABASE_ANON_KEY — cloud auth/catalog disabled until .env is set and the app is rebuilt.",
  );
}

/** The one client. It exists in an unlinked build too, where no routine uses it. */
export const cloudClient = createClient<Database>(
  cloudUrl || "http://127.0.0.1",
  anonKey || "missing",
  { auth: { persistSession: true, autoRefreshToken: true, detectSessionInUrl: false } },
);

// Left on, every read of an unreachable cloud is retried for seven seconds, and the start-up and an
// install from the cache wait for that. The switch is not among the client's options.
// biome-ignore lint/complexity/useLiteralKeys: the member is protected
cloudClient["rest"].retry = false;

type CloudError = { message?: string } | null | undefined;

export function errorMessage(error: CloudError, fallback: string): string {
  return error?.message || fallback;
}

/** The data that a request answers. Its failure is raised, in the backend's words if it has any. */
export async function orFail<Answer extends { data: unknown; error: CloudError }>(
  request: PromiseLike<Answer>,
  fallback: string,
): Promise<Extract<Answer, { error: null }>["data"]> {
  const { data, error } = await request;
  if (error) throw new Error(errorMessage(error, fallback));
  return data;
}
