# shellcheck shell=bash disable=SC2034
# Shared by the scripts: where things are, and how to get what is missing. Source it.

set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export PATH="$ROOT/node_modules/.bin:$PATH"

# Debian 12 packages, by what needs them.
LINUX_PACKAGES=(g++ cmake ninja-build pkg-config libboost1.81-dev libutf8proc-dev zlib1g-dev
  libbrotli-dev libcurl4-openssl-dev libssl-dev libgtk-3-dev libwebkit2gtk-4.1-dev googletest
  ca-certificates xdg-utils)
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev nsis dpkg-dev)
ARTWORK_PACKAGES=(librsvg2-bin imagemagick icoutils icnsutils)
TEST_PACKAGES=(wine wine64 xvfb xauth xdotool x11-utils openbox trayer dbus dbus-x11
  chromium webkit2gtk-driver imagemagick openssl clang-format-19 clang-tidy-19 shellcheck)

say() { printf '\033[1m== %s\033[0m\n' "$*" >&2; }

die() {
  printf '%s: %s\n' "$(basename "$0")" "$*" >&2
  exit 1
}

as_root() {
  if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

# need_packages NAME...: installs those that are not installed yet.
need_packages() {
  command -v dpkg-query >/dev/null || die "these scripts need Debian 12, or a system like it"
  local package missing=()
  for package; do
    [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  say "Installing ${missing[*]}"
  as_root apt-get update -qq || say "Some package lists could not be updated"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=300 -o Acquire::Retries=3 "${missing[@]}" >/dev/null
}

# Installs the npm packages, Node 22 among them, unless they already match the lock file.
need_node_modules() {
  local stamp="$ROOT/node_modules/.installed-lock" lock
  cmp -s "$ROOT/package-lock.json" "$stamp" && return
  # Scripts started at once, in two terminals, would install over each other.
  exec {lock}<"$ROOT/package-lock.json"
  flock "$lock"
  if ! cmp -s "$ROOT/package-lock.json" "$stamp"; then
    command -v npm >/dev/null || need_packages npm
    say "Installing the npm packages"
    # Under an older Node, npm silently leaves out the native parts that need a newer one.
    (cd "$ROOT" && npm exec --yes --package node@22 -- npm ci --no-audit --no-fund >&2)
    cp "$ROOT/package-lock.json" "$stamp"
  fi
  exec {lock}<&-
}

# use_wine FOLDER: makes a Wine prefix in an empty folder, and points Wine at it. Needs a display.
use_wine() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
  wineboot --init >/dev/null 2>&1
  wineserver --wait
}
