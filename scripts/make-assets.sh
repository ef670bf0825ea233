#!/usr/bin/env bash
# Regenerates Brainvale's art: fonts, sprites (SVG sources -> PNG) and sound effects.
#   scripts/make-assets.sh            everything
#   scripts/make-assets.sh fonts|sprites|sounds|sheet ...   only those steps
# Idempotent; installs the Debian packages it needs when they are missing. Not run by CI:
# the generated files are committed. Sources: assets/svg/generate.py writes assets/svg/**/*.svg,
# which are rendered to assets/sprites/**/*.png at the width/height stored in each SVG.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
assets="$root/assets"
steps=("$@")
[ ${#steps[@]} -eq 0 ] && steps=(fonts sprites sounds)

need_pkgs() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "$@"
}

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# ------------------------------------------------------------------ font
# Open Sans (Debian fonts-open-sans, Apache-2.0): ExtraBold as game.ttf, Semibold as game-regular.ttf.
do_fonts() {
  need_pkgs fonts-open-sans
  local src=/usr/share/fonts/truetype/open-sans
  mkdir -p "$assets/fonts"
  cp "$src/OpenSans-ExtraBold.ttf" "$assets/fonts/game.ttf"
  cp "$src/OpenSans-Semibold.ttf" "$assets/fonts/game-regular.ttf"
  cp /usr/share/common-licenses/Apache-2.0 "$assets/fonts/LICENSE-Apache-2.0.txt"
  cp /usr/share/doc/fonts-open-sans/copyright "$assets/fonts/COPYRIGHT-fonts-open-sans.txt"
  echo "fonts: $(ls "$assets/fonts" | tr '\n' ' ')"
}

# ------------------------------------------------------------------ sprites
do_sprites() {
  need_pkgs librsvg2-bin python3 optipng netpbm libjpeg-turbo-progs
  [ -f "$assets/fonts/game.ttf" ] || do_fonts
  # Text in the SVGs is set in the shipped game font only, whatever else the machine has.
  cat >"$tmp/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$assets/fonts</dir><cachedir>$tmp/fc-cache</cachedir></fontconfig>
EOF
  export FONTCONFIG_FILE="$tmp/fonts.conf"
  find "$assets/svg" -name '*.svg' -delete
  python3 "$assets/svg/generate.py"
  rm -rf "$assets/sprites"/*/
  local n=0 svg rel out w h
  while IFS= read -r svg; do
    rel="${svg#"$assets/svg/"}"
    out="$assets/sprites/${rel%.svg}.png"
    mkdir -p "$(dirname "$out")"
    w=$(sed -n 's/.*<svg[^>]* width="\([0-9]*\)".*/\1/p' "$svg" | head -1)
    h=$(sed -n 's/.*<svg[^>]* height="\([0-9]*\)".*/\1/p' "$svg" | head -1)
    rsvg-convert -w "$w" -h "$h" -f png -o "$out" "$svg" &
    n=$((n + 1))
    [ $((n % 8)) -eq 0 ] && wait
  done < <(find "$assets/svg" -name '*.svg' | sort)
  wait
  # ui/dim: plain black at 60 % alpha
  python3 - "$assets/sprites/ui/dim.png" <<'EOF'
import struct, sys, zlib
w = h = 16
raw = b"".join(b"\x00" + bytes([0, 0, 0, 153]) * w for _ in range(h))
def chunk(t, d):
    return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) + \
      chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
EOF
  find "$assets/sprites" -name '*.png' -print0 | xargs -0 -P 8 -n 4 optipng -quiet -o2 -strip all
  # The full-screen background has no transparency: as a JPEG it decodes in a third of the time.
  pngtopnm "$assets/sprites/ui/background.png" | cjpeg -quality 90 -optimize >"$assets/sprites/ui/background.jpg"
  rm "$assets/sprites/ui/background.png"
  echo "sprites: $(find "$assets/sprites" -name '*.png' | wc -l) PNG files, $(find "$assets/sprites" -name '*.jpg' | wc -l) JPEG"
}

# ------------------------------------------------------------------ contact sheet (for looking, not committed)
do_sheet() {
  need_pkgs imagemagick
  local out="${SHEET:-/tmp/brainvale-sprites.png}"
  ( cd "$assets/sprites" && find . -name '*.png' ! -path './share/*' | sort | sed 's|^\./||' ) >"$tmp/list"
  (cd "$assets/sprites" && montage -background '#2a1460' -fill white -pointsize 11 -label '%t' \
     $(cat "$tmp/list") -geometry '200x200>+6+6' -tile 8x "$out")
  echo "sheet: $out"
}

# ------------------------------------------------------------------ sounds
do_sounds() {
  need_pkgs sox libsox-fmt-all
  bash "$assets/sounds/make-sounds.sh" "$assets/sounds" "$tmp"
}

for s in "${steps[@]}"; do
  case "$s" in
    fonts) do_fonts ;;
    sprites) do_sprites ;;
    sounds) do_sounds ;;
    sheet) do_sheet ;;
    *) echo "unknown step: $s" >&2; exit 2 ;;
  esac
done
