# shellcheck shell=bash
# Cross-builds the libraries that Debian ships for Linux only. Source it after common.sh.

MINGW_PREFIX="$ROOT/build/mingw"

# Prints the system's Debian package sources as sources of source packages.
debian_source_list() {
  # shellcheck disable=SC2016
  apt-get indextargets --format 'deb-src $(REPO_URI) $(RELEASE) main' 'Origin: Debian' | sort -u
}

# fetch_sources WORK NAME...: unpacks each source package into WORK/NAME. Apt works on lists of its
# own there, so the system's stay as they are.
fetch_sources() (
  local work=$1 name version
  shift
  mkdir -p "$work/lists/partial"
  cd "$work" || exit
  [[ $(debian_source_list) ]] || as_root apt-get update -qq || true
  debian_source_list >sources.list
  local apt=(-o "Dir::Etc::SourceList=$work/sources.list" -o Dir::Etc::SourceParts=-
    -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work" -o Acquire::Retries=3
    -o "APT::Sandbox::User=$(id -un)")
  apt-get "${apt[@]}" update -qq
  for name; do
    # A listed version may be gone from the mirror.
    for version in $(apt-cache "${apt[@]}" showsrc "$name" | sed -n 's/^Version: //p'); do
      apt-get "${apt[@]}" source -qq --download-only --only-source "$name=$version" && break
    done
    dpkg-source --no-check -x "$name"_*.dsc "$name" >/dev/null 2>&1 || die "no sources of $name"
  done
)

# cross_build SOURCE TARGET...: builds those static libraries into the prefix.
cross_build() {
  local source=$1
  shift
  cmake -S "$source" -B "$source/out" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF --toolchain "$ROOT/cmake/mingw-w64.cmake" --log-level=ERROR >/dev/null
  cmake --build "$source/out" --target "$@" >/dev/null
  cp "$source"/out/*.a "$MINGW_PREFIX/lib/"
}

need_mingw_libraries() {
  [[ -f $MINGW_PREFIX/complete ]] && return
  say "Cross-building Brotli and utf8proc"
  local work="$MINGW_PREFIX/work"
  rm -rf "$MINGW_PREFIX"
  mkdir -p "$MINGW_PREFIX"/{include,lib}
  fetch_sources "$work" brotli utf8proc
  cross_build "$work/brotli" brotlicommon-static brotlidec-static
  cross_build "$work/utf8proc" utf8proc
  cp -r "$work/brotli/c/include/brotli" "$work/utf8proc/utf8proc.h" "$MINGW_PREFIX/include/"
  # The rest of /usr/include is for Linux and must stay out of the cross compiler's sight.
  ln -s /usr/include/boost "$MINGW_PREFIX/include/boost"
  rm -rf "$work"
  touch "$MINGW_PREFIX/complete"
}
