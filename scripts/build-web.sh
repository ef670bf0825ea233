#!/usr/bin/env bash
# Builds the web game: first the libraries it needs, for WebAssembly with threads, from Debian's
# source packages (the sysroot, cached outside the repository under a name made from this
# script's hash, so a changed recipe builds anew), then the game with emscripten. The result is
# a folder of static files: build-web/site (BUILD_DIR and SITE_DIR may be set from outside).
#
#   bash scripts/build-web.sh            # sysroot (when not cached) and the game
#   bash scripts/build-web.sh sysroot    # the sysroot only; prints its folder
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-web}"
site="${SITE_DIR:-$build/site}"
jobs="$(nproc)"

# emcc's optimiser needs Debian's acorn, which the machine's node does not find by itself.
export NODE_PATH=/usr/share/nodejs

install_tools() {
  local wanted=(emscripten dpkg-dev tcl build-essential cmake ninja-build pkg-config) missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

build_game() {
  # A new sysroot is a new configure: pkg-config's answers are cached with the old paths.
  if [ -f "$build/CMakeCache.txt" ] && [ "$(cat "$build/.sysroot" 2>/dev/null)" != "$sysroot" ]; then
    rm -f "$build/CMakeCache.txt"
  fi
  mkdir -p "$build"
  echo "$sysroot" >"$build/.sysroot"
  PKG_CONFIG_LIBDIR="$sysroot/lib/pkgconfig" PKG_CONFIG_PATH="" \
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$sysroot" -DBV_WEB_SITE="$site" -DBV_TESTS=OFF -DBV_BENCH=OFF \
      -DBV_WERROR=ON ${CMAKE_ARGS:-} >/dev/null
  cmake --build "$build" --target web-site
  echo "build-web: the game is in $site"
}

install_tools
sysroot="$(bash "$root/scripts/web/sysroot.sh" | tail -1)"
if [ "${1:-}" = sysroot ]; then echo "$sysroot"; exit 0; fi
build_game
