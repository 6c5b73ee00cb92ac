#!/usr/bin/env bash
# Client game smoke test: boots the window under Xvfb on the game (no UI test screen), lets the
# loading finish, taps play, a mode and the first-game tutorial's close with a script, and checks
# that a match runs: the
# dump's state is "Game" with the match controls shown, and the screenshot shows the arena (grass
# under the camera, many colours), not a blank screen. Exits 77 (skipped) only when Xvfb is missing.
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v Xvfb >/dev/null 2>&1; then
  echo "client_game_smoke: SKIP: Xvfb is not installed"
  exit 77
fi

cat >"$work/script.txt" <<SCRIPT
# The loading sequence takes up to five seconds; the first launch opens the daily bonus, and the
# app-open advert covers it 0.8 s later until it is played to its end.
waitfor Menus/SafeArea/DailyBonusMenu/ClaimButton 10
waitfor Advert 5
advert finish
wait 0.5
press Menus/SafeArea/DailyBonusMenu/ClaimButton 5
waitfor Menus/SafeArea/MainMenu/PlayButton 3
wait 0.5
press Menus/SafeArea/MainMenu/PlayButton 5
wait 0.5
press Menus/SafeArea/GameModeMenu/FFAButton 5
# The very first game shows how to play; closing it goes on to the connecting screen.
# The tutorial grows in for 0.4 s of game time: its button takes taps once it has.
waitfor Menus/Panels/TutorialPanel/CloseButton 3
wait 1
press Menus/Panels/TutorialPanel/CloseButton 5
# The connecting screen, then a moment of play.
wait 4
screenshot $work/shot.png
dump $work/dump.json
wait 0.1
SCRIPT

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
status=0
xvfb-run -a -s "-screen 0 1920x1080x24" "$bin" --width 1280 --height 720 --seed 3 \
  --data-dir "$work/data" --script "$work/script.txt" || status=$?
if [ "$status" -ne 0 ]; then
  echo "client_game_smoke: FAIL: the client exited with $status"
  exit 1
fi
[ -s "$work/shot.png" ] || { echo "client_game_smoke: FAIL: no screenshot"; exit 1; }

colours="$(convert "$work/shot.png" -format %k info:)"
# The mean colour of the picture: the arena's grass makes green the strongest channel.
read -r r g b < <(convert "$work/shot.png" -resize 1x1\! -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]\n' info:)
echo "client_game_smoke: screenshot with $colours colours, mean rgb $r $g $b"
[ "$colours" -ge 500 ] || { echo "client_game_smoke: FAIL: the screenshot looks blank ($colours colours)"; exit 1; }
if [ "$g" -le "$r" ] || [ "$g" -le "$b" ]; then
  echo "client_game_smoke: FAIL: the camera does not look at the arena (mean rgb $r $g $b)"
  exit 1
fi

python3 - "$work/dump.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
active = {w["path"]: w.get("active", True) for w in doc["widgets"]}
checks = [
    (doc["state"] == "Game", "state Game"),
    (active.get("HUD/ScorePanel/ScoreText", False), "the score shows"),
    (active.get("HUD/ButtonsPanel/BombButton", False), "the bomb button shows"),
    (not active.get("Menus", True), "the menus hide"),
]
bad = [name for ok, name in checks if not ok]
if bad:
    print("client_game_smoke: FAIL: dump lacks: " + ", ".join(bad) + " (state " + str(doc["state"]) + ")")
    sys.exit(1)
print("client_game_smoke: dump ok")
PY
echo "client_game_smoke: PASS"
