#!/usr/bin/env bash
# The libraries the web game needs, built for WebAssembly with threads from Debian's source
# packages, into a sysroot cached outside the repository under a name made from this file's
# hash (a changed recipe builds anew). Prints the sysroot's folder on its last line.
# Called by scripts/build-web.sh, which installs the tools first.
set -euo pipefail
jobs="$(nproc)"
export NODE_PATH=/usr/share/nodejs

# Debian's source packages: a deb-src entry beside the machine's main archive entries.
enable_sources() {
  local list=/etc/apt/sources.list.d/brainvale-deb-src.sources
  [ -f "$list" ] && return
  [ -f /etc/apt/sources.list.d/debian.sources ] || { echo "sysroot: no /etc/apt/sources.list.d/debian.sources" >&2; exit 1; }
  # Not the security archive's: its sources are not served here, and the versions in the
  # main archive suffice for the libraries' code paths the game uses.
  awk -v RS= -v ORS='\n\n' '/^Types: deb\n/ && !/security/' /etc/apt/sources.list.d/debian.sources |
    sed 's/^Types: deb$/Types: deb-src/' >"$list"
  apt-get update -qq
}

hash="$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-16)"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/brainvale"
sysroot="$cache/web-sysroot-$hash"

cflags="-O2 -pthread"
emcmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$sysroot" -DBUILD_SHARED_LIBS=OFF
              -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags" -DCMAKE_FIND_ROOT_PATH="$sysroot")

# Compiles the C files of $2.. into lib$1.a in the sysroot, $jobs at a time.
compile_c() {
  local name="$1" dir="$2"; shift 2
  local out="$work/obj-$name"; mkdir -p "$out"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c 'f="{}"; o="'"$out"'/$(echo "$f" | tr / _).o"; emcc '"$cflags $extra"' -w -c "'"$dir"'/$f" -o "$o"'
  emar rcs "$sysroot/lib/lib$name.a" "$out"/*.o
}

pc_file() {  # name, version, cflags, libs, requires
  cat >"$sysroot/lib/pkgconfig/$1.pc" <<EOF
prefix=$sysroot
includedir=\${prefix}/include
libdir=\${prefix}/lib
Name: $1
Description: $1 for the web build
Version: $2
Requires: $5
Cflags: $3
Libs: $4
EOF
}

build_zlib() {
  local s; s=$(echo "$work"/zlib-*)
  extra="" compile_c z "$s" adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c infback.c \
    inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
  cp "$s/zlib.h" "$s/zconf.h" "$sysroot/include/"
  pc_file zlib 1.2.13 "-I\${includedir}" "-L\${libdir} -lz" ""
}

build_png() {
  local s; s=$(echo "$work"/libpng1.6-*)
  cp "$s/scripts/pnglibconf.h.prebuilt" "$s/pnglibconf.h"
  extra="-I$sysroot/include" compile_c png "$s" png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c \
    pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c
  cp "$s/png.h" "$s/pngconf.h" "$s/pnglibconf.h" "$sysroot/include/"
  pc_file libpng 1.6.39 "-I\${includedir}" "-L\${libdir} -lpng" "zlib"
}

build_jpeg() {
  local s; s=$(echo "$work"/libjpeg-turbo-*)
  # Its CMake takes size_t for 9 bytes under emscripten; the sizes are given.
  emcmake cmake -S "$s" -B "$work/jpeg-build" "${emcmake_args[@]}" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF \
    -DWITH_TURBOJPEG=OFF -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4 >"$work/jpeg.log"
  cmake --build "$work/jpeg-build" --target jpeg-static >>"$work/jpeg.log"
  cp "$work/jpeg-build/libjpeg.a" "$sysroot/lib/"
  cp "$s/jpeglib.h" "$s/jmorecfg.h" "$s/jerror.h" "$work/jpeg-build/jconfig.h" "$sysroot/include/"
  pc_file libjpeg 2.1.5 "-I\${includedir}" "-L\${libdir} -ljpeg" ""
}

build_freetype() {
  local s; s=$(echo "$work"/freetype-*)
  emcmake cmake -S "$s" -B "$work/ft-build" "${emcmake_args[@]}" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_LIBRARY="$sysroot/lib/libz.a" -DZLIB_INCLUDE_DIR="$sysroot/include" >"$work/ft.log"
  cmake --build "$work/ft-build" --target install >>"$work/ft.log"
}

# SDL2 without its configure run (some 320 checks, minutes): its own configuration header for
# emscripten, and the sources of the parts that header turns on.
build_sdl2() {
  local s; s=$(echo "$work"/libsdl2-2*)
  local files=() d
  cd "$s/src"
  for d in . atomic audio cpuinfo dynapi events file haptic joystick libm locale misc power render sensor stdlib \
           thread timer video render/software render/opengles2 audio/emscripten audio/disk audio/dummy \
           video/emscripten video/dummy video/yuv2rgb joystick/emscripten haptic/dummy sensor/dummy loadso/dlopen \
           power/emscripten filesystem/emscripten timer/unix thread/pthread locale/emscripten misc/emscripten; do
    for f in "$d"/*.c; do files+=("${f#./}"); done
  done
  cd "$work"
  extra="-I$s/include" compile_c SDL2 "$s/src" "${files[@]}"
  mkdir -p "$sysroot/include/SDL2"
  cp "$s"/include/*.h "$sysroot/include/SDL2/"
  pc_file sdl2 2.26.5 "-I\${includedir}/SDL2 -D_REENTRANT" "-L\${libdir} -lSDL2" ""
}

build_sdl2_ttf() {
  local s; s=$(echo "$work"/libsdl2-ttf-*)
  extra="-I$sysroot/include/SDL2 -I$sysroot/include/freetype2" compile_c SDL2_ttf "$s" SDL_ttf.c
  cp "$s/SDL_ttf.h" "$sysroot/include/SDL2/"
  pc_file SDL2_ttf 2.20.1 "-I\${includedir}/SDL2" "-L\${libdir} -lSDL2_ttf -lfreetype" "sdl2 zlib"
}

build_sqlite() {
  local s; s=$(echo "$work"/sqlite3-3*)
  mkdir -p "$work/sqlite-build"
  (cd "$work/sqlite-build" && "$s/configure" >/dev/null && make -s sqlite3.c >/dev/null)
  # A page's files live in memory and are saved to IndexedDB by the page. Without a write-ahead
  # log (whose set-up waited out the busy handler, some 60 ms, under the page's file locks) a
  # store asking for one keeps its rollback journal.
  extra="-DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 -DSQLITE_OMIT_WAL -DSQLITE_TEMP_STORE=3" \
    compile_c sqlite3 "$work/sqlite-build" sqlite3.c
  cp "$work/sqlite-build/sqlite3.h" "$sysroot/include/"
  pc_file sqlite3 3.40.1 "-I\${includedir}" "-L\${libdir} -lsqlite3" ""
}

build_simdjson() {
  local s; s=$(echo "$work"/simdjson-*)
  emcmake cmake -S "$s" -B "$work/simdjson-build" "${emcmake_args[@]}" -DSIMDJSON_DEVELOPER_MODE=OFF \
    -DSIMDJSON_ENABLE_THREADS=OFF >"$work/simdjson.log"
  cmake --build "$work/simdjson-build" --target install >>"$work/simdjson.log"
}

build_json() {
  local s; s=$(echo "$work"/nlohmann-json3-*)
  emcmake cmake -S "$s" -B "$work/json-build" "${emcmake_args[@]}" -DJSON_BuildTests=OFF -DJSON_Install=ON >"$work/json.log"
  cmake --build "$work/json-build" --target install >>"$work/json.log"
}

build_sysroot() {
  [ -f "$sysroot/.complete" ] && return
  enable_sources
  work="$(mktemp -d "$cache/web-sysroot-work.XXXXXX")"
  trap 'rm -rf "$work"' EXIT
  rm -rf "$sysroot"
  mkdir -p "$sysroot/lib/pkgconfig" "$sysroot/include"
  echo "sysroot: fetching Debian's sources"
  (cd "$work" && apt-get source -qq libsdl2 libsdl2-ttf freetype libpng1.6 zlib libjpeg-turbo sqlite3 simdjson \
     nlohmann-json3 >"$work/sources.log" 2>&1) || { tail -5 "$work/sources.log" >&2; exit 1; }
  echo "sysroot: building the sysroot in $sysroot"
  local started=$SECONDS
  # The slow ones side by side: each is mostly one process at a time.
  build_zlib  # first: libpng and freetype take it
  build_png & local png=$!
  build_jpeg & local jpeg=$!
  build_freetype & local ft=$!
  build_simdjson & local simd=$!
  build_json & local json=$!
  build_sqlite & local sql=$!
  build_sdl2
  for p in $png $jpeg $ft $simd $json $sql; do wait "$p" || { echo "sysroot: a library failed (logs in $work)" >&2; trap - EXIT; exit 1; }; done
  build_sdl2_ttf
  touch "$sysroot/.complete"
  echo "sysroot: sysroot built in $((SECONDS - started)) s"
}

mkdir -p "$cache"
build_sysroot >&2
echo "$sysroot"
