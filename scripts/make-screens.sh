#!/usr/bin/env bash
# Draws a picture of every screen into docs/screens/: the headless game plays its way through
# the screens on its built-in service and the bundled pack, taking a shot of each. Builds the
# game first (scripts/build.sh, into build-release/). Later screens add a few lines to the script below. The web
# page's screens (web-*.png) come from its browser test: SCREENS=docs/screens bash tests/web/run.sh
#   bash scripts/make-screens.sh            (BUILD_DIR=... to use another build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-release}"
game="$build/src/app/brainvale"
BUILD_DIR="$build" bash "$root/scripts/build.sh" brainvale
out="$root/docs/screens"
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

"$game" --headless --realtime --data-dir "$data" --script - <<EOF
advance 0.5
shot $out/splash.png
until UI/loadingScreen shown 15
advance 0.8
shot $out/loading.png
until UI/mainScreen shown 10
advance 3.5
shot $out/title.png
tap UI/mainScreen/playbtn
until UI/mainLevel shown 5
advance 0.5
shot $out/daily-spin.png
key back
advance 1.5
shot $out/main-levels.png
tap UI/mainLevel/listView/listCategory/categoryPrefab
advance 0.3
shot $out/ad-loading.png
until Ads/adCard shown 5
advance 0.2
shot $out/ad-interstitial.png
advance 1
tap Ads/adCard/panel/closeButton
until UI/subLevel shown 5
advance 1
shot $out/sub-levels.png
until Ads/adLoaded hidden 5
tap UI/subLevel/listView/listCategory/categoryPrefab/play
until UI/playArea shown 5
advance 0.5
shot $out/text-question.png
tap-text UI/playArea/ansQueArea/answers Lobby
advance 0.7
shot $out/wrong-answer.png
tap UI/playArea/ansQueArea/stage/frame/report_flag
advance 0.8
shot $out/report-card.png
tap UI/playArea/reportCard/panel/report_cancel
advance 0.5
tap-text UI/playArea/ansQueArea/answers Stage
advance 0.7
shot $out/right-answer.png
advance 1
tap-text UI/playArea/ansQueArea/answers Understudy
advance 1.6
tap-text UI/playArea/ansQueArea/answers Soliloquy
advance 1.6
tap-text UI/playArea/ansQueArea/answers Break a leg
advance 1.6
tap-text UI/playArea/ansQueArea/answers Script
advance 1.6
tap-text UI/playArea/ansQueArea/answers William Shakespeare
advance 1.6
tap-text UI/playArea/ansQueArea/answers Encore
advance 0.6
until UI/playArea/levelComplete shown 5
until Ads/adCard shown 5
advance 1.2
tap Ads/adCard/panel/closeButton
until Ads/adLoaded hidden 5
until-text UI/playArea/levelComplete/panel/coinText 100
advance 0.5
shot $out/level-complete.png
tap UI/playArea/levelComplete/panel/claim
until UI/subLevel shown 5
advance 1
shot $out/sub-levels-done.png
key back
until UI/mainLevel shown 5
scroll UI/mainLevel/listView 1400
advance 0.5
shot $out/main-levels-more.png
tap-text UI/mainLevel/listView/listCategory General Knowledge
until Ads/adCard shown 5
advance 1.2
tap Ads/adCard/panel/closeButton
until UI/subLevel shown 5
until Ads/adLoaded hidden 5
tap UI/subLevel/listView/listCategory/categoryPrefab/play
until UI/playArea shown 5
advance 1.5
shot $out/picture-question.png
tap UI/playArea/tools/bomb
advance 0.3
shot $out/bomb.png
advance 1.5
tap UI/playArea/lives/plusButton
until UI/PurchasedPopUP shown 5
advance 0.8
shot $out/shop-life.png
key back
advance 0.5
key back
until UI/subLevel shown 5
key back
until UI/mainLevel shown 5
scroll UI/mainLevel/listView -100000
tap UI/mainLevel/wordPuzzles
until UI/playArea/abcdArea shown 5
advance 0.5
shot $out/word-puzzle.png
tap-text UI/playArea/abcdArea/Abcd K
tap-text UI/playArea/abcdArea/Abcd E
advance 0.3
tap UI/playArea/abcdArea/tools/bomb
tap UI/playArea/abcdArea/tools/bomb
advance 0.3
shot $out/word-puzzle-part.png
tap UI/playArea/abcdArea/tools/hint
advance 0.3
shot $out/word-puzzle-solved.png
EOF

# The settings pop-up, the share's toast and the picture the share wrote (the share card is on
# screen for the one frame of the capture, so the picture is how it is seen). A fixed data
# folder keeps the path the toast names the same from run to run.
share_data=/tmp/brainvale-screens
rm -rf "$share_data"
"$game" --headless --realtime --data-dir "$share_data" --script - <<EOF
until UI/mainScreen shown 15
advance 3.6
tap UI/mainScreen/playbtn
until UI/mainLevel shown 5
until UI/DailySpin shown 5
key back
advance 2
tap UI/mainLevel/header/settingButton
advance 0.6
shot $out/settings.png
tap UI/Setting/panel/shareButton
until Toast/message shown 5
advance 0.3
shot $out/share-toast.png
EOF
cp "$share_data/cache/_img.png" "$out/share-picture.png"
rm -rf "$share_data"

# The no-connection indicator, with the answer forced.
BRAINVALE_CONNECTIVITY_FORCE=offline "$game" --headless --data-dir "$data/offline" --script - <<EOF
until UI/mainScreen shown 15
advance 3.6
until UI/internetCheck/internetImg shown 3
shot $out/no-connection.png
EOF

# The main level list while its service fails (a stand-in that lets the player in and answers the
# list with 503), and a completion the built-in service refuses (played far too fast for it).
stub_port="$data/stub.port"
python3 - "$stub_port" <<'PY' &
import http.server, sys, urllib.parse
class Stub(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args): pass
    def do_POST(self):
        form = urllib.parse.parse_qs(self.rfile.read(int(self.headers.get("Content-Length", 0))).decode())
        code, out = 200, "{}"
        if self.path.endswith("/login"):
            out = ('{"sucess":2,"message":"ok","user":{"user_id":7,"device_id":"%s","user_coin":250,'
                   '"user_moblieno":""}}' % form.get("device_id", [""])[0])
        elif self.path.endswith("/main_levels"):
            code, out = 503, "Service Unavailable"
        self.send_response(code)
        self.send_header("Content-Length", str(len(out)))
        self.end_headers()
        self.wfile.write(out.encode())
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Stub)
open(sys.argv[1], "w").write(str(server.server_address[1]))
server.serve_forever()
PY
stub=$!
until [ -s "$stub_port" ]; do sleep 0.1; done
"$game" --headless --realtime --data-dir "$data/unreachable" --service "http://127.0.0.1:$(cat "$stub_port")/api/" \
  --script - 2>/dev/null <<EOF || { kill "$stub"; exit 1; }
until UI/mainScreen shown 15
advance 3.5
tap UI/mainScreen/playbtn
until UI/mainLevel shown 5
until UI/mainLevel/status shown 5
advance 0.5
shot $out/main-levels-unreachable.png
EOF
kill "$stub"
echo '{"service.min_seconds_per_question": 100}' > "$data/refuse.json"
"$game" --headless --realtime --data-dir "$data/refused" --settings "$data/refuse.json" --script - <<EOF
until UI/mainScreen shown 15
advance 3.5
tap UI/mainScreen/playbtn
until UI/mainLevel shown 5
advance 0.5
key back
advance 1.5
tap UI/mainLevel/listView/listCategory/categoryPrefab
until Ads/adCard shown 5
advance 1.2
tap Ads/adCard/panel/closeButton
until UI/subLevel shown 5
advance 1
until Ads/adLoaded hidden 5
tap UI/subLevel/listView/listCategory/categoryPrefab/play
until UI/playArea shown 5
advance 0.5
tap-text UI/playArea/ansQueArea/answers Stage
advance 1.6
tap-text UI/playArea/ansQueArea/answers Understudy
advance 1.6
tap-text UI/playArea/ansQueArea/answers Soliloquy
advance 1.6
tap-text UI/playArea/ansQueArea/answers Break a leg
advance 1.6
tap-text UI/playArea/ansQueArea/answers Script
advance 1.6
tap-text UI/playArea/ansQueArea/answers William Shakespeare
advance 1.6
tap-text UI/playArea/ansQueArea/answers Encore
advance 0.6
until UI/playArea/levelComplete shown 5
until Ads/adCard shown 5
advance 1.2
tap Ads/adCard/panel/closeButton
until Ads/adLoaded hidden 5
until UI/playArea/levelComplete/panel/refused shown 5
advance 0.5
shot $out/level-refused.png
EOF

# The prize wheels, on an installation of their own so the daily wheel opens again: it turns,
# its prize is collected, and the VIP wheel is spun and then shows its next countdown. The
# prizes are the service's draws, so they differ from run to run.
wheels="$(mktemp -d)"
trap 'rm -rf "$data" "$wheels"' EXIT
"$game" --headless --realtime --data-dir "$wheels" --script - <<EOF
until UI/mainScreen shown 15
advance 3
tap UI/mainScreen/playbtn
until UI/mainLevel shown 5
until UI/DailySpin shown 5
advance 0.8
tap UI/DailySpin/spinButton
advance 1.2
shot $out/daily-spinning.png
advance 0.75
shot $out/daily-prize.png
until UI/CollectPopUP shown 3
advance 0.7
shot $out/collect.png
tap UI/CollectPopUP/panel/claim
advance 0.8
tap UI/mainLevel/header/vipButton
until UI/VipSpin shown 3
advance 0.8
shot $out/vip-spin.png
tap UI/VipSpin/panel/spinButton
advance 1.2
shot $out/vip-spinning.png
until UI/CollectPopUP shown 4
advance 0.7
tap UI/CollectPopUP/panel/claim
advance 0.8
tap UI/mainLevel/header/vipButton
advance 1.5
shot $out/vip-countdown.png
EOF

# Generated questions, on an installation of its own whose pack opens English & Logic and World
# Discovery with their first generated sets (a script presses the first card's Play), and the
# first generated word puzzle.
generated="$(mktemp -d)"
trap 'rm -rf "$data" "$wheels" "$generated"' EXIT
# first_set_shot SCROLL CATEGORY WAIT FILE : script lines that open a category from the main
# level list, play its first set, shoot the first question and come back to the list.
first_set_shot() {
  printf '%s\n' "scroll UI/mainLevel/listView $1" "tap-text UI/mainLevel/listView/listCategory $2" \
    "until Ads/adCard shown 5" "advance 1.2" "tap Ads/adCard/panel/closeButton" "until UI/subLevel shown 5" \
    "until Ads/adLoaded hidden 5" "tap UI/subLevel/listView/listCategory/categoryPrefab/play" \
    "until UI/playArea shown 5" "advance $3" "shot $out/$4" "key back" "until UI/subLevel shown 5" "key back" \
    "until UI/mainLevel shown 5"
}
python3 - "$root" "$generated" <<'PY'
import json, os, sys
root, out = sys.argv[1], sys.argv[2]
bundled = f"{root}/content"
os.makedirs(f"{out}/pack/levels")
os.symlink(f"{bundled}/pictures", f"{out}/pack/pictures")
open(f"{out}/pack/pack.json", "w").write(open(f"{bundled}/pack.json").read())
for name in os.listdir(f"{bundled}/levels"):
    level = json.load(open(f"{bundled}/levels/{name}"))
    if level["level_id"] in (5, 20):
        level["sub_levels"] = [next(s for s in level["sub_levels"]
                                    if not s["questions"][0]["source"].startswith("brainvale"))]
    json.dump(level, open(f"{out}/pack/levels/{name}", "w"))
json.dump({"service.content_dir": f"{out}/pack"}, open(f"{out}/settings.json", "w"))
puzzles = json.load(open(f"{root}/assets/puzzles/puzzles.json"))["puzzles"]
print(next(i for i, p in enumerate(puzzles) if not p["source"].startswith("brainvale")), file=open(f"{out}/first", "w"))
PY
"$game" --headless --realtime --data-dir "$generated/data" --settings "$generated/settings.json" --script - <<EOF
until UI/mainScreen shown 15
set-pref NextPuzzle $(cat "$generated/first")
advance 3
tap UI/mainScreen/playbtn
until UI/mainLevel shown 5
until UI/DailySpin shown 5
key back
until UI/mainLevel/listView/listCategory/categoryPrefab shown 5
advance 1.5
$(first_set_shot 700 "English & Logic" 0.5 generated-text-question.png)
$(first_set_shot 100000 "World Discovery" 1.5 generated-picture-question.png)
scroll UI/mainLevel/listView -100000
tap UI/mainLevel/wordPuzzles
until UI/playArea/abcdArea shown 5
advance 1
shot $out/generated-word-puzzle.png
EOF
# The screens in each language, and three at the largest text size (docs/languages.md), with the
# keyboard's focus ring on a button of each (docs/keyboard.md).
# language_shots LANGUAGE TEXT_SIZE PREFIX : the main level list, the settings pop-up and the
# first question of the first level, as PREFIX-main-levels.png, PREFIX-settings.png and
# PREFIX-text-question.png.
language_shots() {
  local dir
  dir="$(mktemp -d)"
  printf '{"language": "%s", "text_size": %s}' "$1" "$2" >"$dir/settings.json"
  "$game" --headless --realtime --data-dir "$dir/data" --settings "$dir/settings.json" --script - <<EOF
until UI/mainScreen shown 15
advance 3
tap UI/mainScreen/playbtn
until UI/mainLevel shown 5
until UI/DailySpin shown 5
key back
until UI/mainLevel/listView/listCategory/categoryPrefab shown 5
advance 1.5
key tab
key down
key down
shot $out/$3-main-levels.png
tab-to UI/mainLevel/header/settingButton
key enter
advance 0.8
key tab
shot $out/$3-settings.png
key back
advance 0.5
tab-to UI/mainLevel/listView/listCategory/categoryPrefab
key enter
until Ads/adCard shown 5
advance 1.2
tab-to Ads/adCard/panel/closeButton
key enter
until UI/subLevel shown 5
until Ads/adLoaded hidden 5
tab-to UI/subLevel/listView/listCategory/categoryPrefab/play
key enter
until UI/playArea shown 5
advance 1
key tab
key down
key down
shot $out/$3-text-question.png
EOF
  rm -rf "$dir"
}
language_shots en 100 lang-en
language_shots de 100 lang-de
language_shots es 100 lang-es
language_shots en 150 text-150

# A generated question in German (docs/languages.md): a first run makes the player's account,
# then the five hand-written Geography sets are marked done in the service's store, so the
# first generated one ("World Flags I") opens.
generated_question_shot() {
  local dir
  dir="$(mktemp -d)"
  printf '{"language": "de", "text_size": 100}' >"$dir/settings.json"
  "$game" --headless --realtime --data-dir "$dir/data" --settings "$dir/settings.json" --script - <<EOF
until UI/mainScreen shown 15
advance 1
EOF
  sqlite3 "$dir/data/service/service.sqlite3" "INSERT INTO completions SELECT user_id, 1000 + n, 0 FROM users,
    (SELECT 1 AS n UNION SELECT 2 UNION SELECT 3 UNION SELECT 4 UNION SELECT 5)"
  "$game" --headless --realtime --data-dir "$dir/data" --settings "$dir/settings.json" --script - <<EOF
until UI/mainScreen shown 15
advance 3
tap UI/mainScreen/playbtn
until UI/mainLevel shown 5
until UI/DailySpin shown 5
key back
until UI/mainLevel/listView/listCategory/categoryPrefab shown 5
advance 1.5
scroll UI/mainLevel/listView 700
advance 0.5
tap-text UI/mainLevel/listView Geography
until Ads/adCard shown 5
advance 1.2
tap Ads/adCard/panel/closeButton
until UI/subLevel shown 5
until Ads/adLoaded hidden 5
tab-to UI/subLevel/listView/listCategory/categoryPrefab/play
key down
key down
key down
key down
key down
key enter
until UI/playArea shown 5
advance 2
shot $out/lang-de-generated-question.png
EOF
  rm -rf "$dir"
}
if command -v sqlite3 >/dev/null; then
  generated_question_shot
else
  echo "screens: no sqlite3 (Debian package sqlite3), lang-de-generated-question.png not drawn" >&2
fi
echo "screens: $(ls "$out" | tr '\n' ' ')"
