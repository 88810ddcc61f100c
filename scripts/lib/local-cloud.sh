# shellcheck shell=bash
# A local cloud for a script's front end, which runs as long as the script does. Source it after
# common.sh, from the repository's root.

CLOUD_FILE=.local-cloud/cloud.json
CLOUD_LOG=build/local-cloud.log

cloud_value() { node --print "require('./$CLOUD_FILE').$1"; }

# Whether VITE_SUPABASE_URL names a cloud, in the environment or in .env.
has_own_cloud() {
  [[ ${VITE_SUPABASE_URL:-} ]] || grep -qsE '^VITE_SUPABASE_URL=.' .env .env.local
}

# Starts the local cloud in the background, and exports its address and key for the front end.
start_local_cloud() {
  scripts/build orlint-sample-tool
  say "Starting the local cloud"
  : >"$CLOUD_LOG"
  scripts/local-cloud >>"$CLOUD_LOG" 2>&1 &
  until grep -q '^The local cloud is at' "$CLOUD_LOG"; do
    kill -0 $! 2>/dev/null || die "the local cloud did not start: $(<"$CLOUD_LOG")"
    sleep 0.2
  done
  # In capitals, since the page turns "http://" into "https://".
  VITE_SUPABASE_URL=$(cloud_value 'url.replace("http:", "HTTP:")')
  VITE_SUPABASE_ANON_KEY=$(cloud_value anonKey)
  export VITE_SUPABASE_URL VITE_SUPABASE_ANON_KEY
}

print_accounts() {
  say "Sign in with one of these accounts"
  for role in admin member; do
    printf '   %-7s %s  %s\n' "$role" "$(cloud_value "$role.email")" "$(cloud_value "$role.password")"
  done
}

# Ends what the script started in the background. For its EXIT trap.
stop_jobs() {
  jobs -pr | xargs --no-run-if-empty kill
  wait
}
