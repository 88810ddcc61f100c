// Fails, printing why, unless the cloud settings that a build would take are fit to ship.
import { resolve } from "node:path";
import { loadEnv } from "vite";

function isThisMachine({ hostname }: URL): boolean {
  return /^((.+\.)?localhost\.?|127(\.\d+){3}|0\.0\.0\.0|\[::1?\])$/.test(hostname);
}

/** A key that passes every access rule: a secret key, or a token of the service role. */
function isSecret(key: string): boolean {
  const claims = Buffer.from(key.split(".")[1] ?? "", "base64url").toString();
  return key.startsWith("sb_secret_") || claims.includes('"service_role"');
}

function refusal(address = "", key = ""): string | undefined {
  if (!address || !key)
    return "set VITE_SUPABASE_URL and VITE_SUPABASE_ANON_KEY (see .env.example)";
  const url = URL.parse(address);
  if (url && isThisMachine(url)) return "VITE_SUPABASE_URL is the local cloud, which users lack";
  if (url?.protocol !== "https:") return "VITE_SUPABASE_URL must be an https:// address";
  if (isSecret(key)) return "VITE_SUPABASE_ANON_KEY is a secret key, which every user could read";
}

const settings = loadEnv("production", resolve(import.meta.dirname, "../.."));
const reason = refusal(settings.VITE_SUPABASE_URL?.trim(), settings.VITE_SUPABASE_ANON_KEY?.trim());
if (reason) {
  console.log(reason);
  process.exitCode = 1;
}
