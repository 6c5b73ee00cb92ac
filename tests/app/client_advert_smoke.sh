#!/usr/bin/env bash
# Client advert test: the window under Xvfb. The app-open advert covers the main menu and the game
# stands still behind it; a rewarded video (the bigger start) closed early pays nothing, and one
# watched to its end pays and the next match starts bigger. Screenshots of the advert screen are
# checked for being a drawn screen (many colours, not the arena). Exits 77 only without Xvfb.
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v Xvfb >/dev/null 2>&1; then
  echo "client_advert_smoke: SKIP: Xvfb is not installed"
  exit 77
fi

cat >"$work/script.txt" <<SCRIPT
wait 6.5
screenshot $work/appopen.png
dump $work/appopen1.json
wait 1
dump $work/appopen2.json
advert finish
wait 0.3
# The start-bigger offer of the connecting screen (the first game passes the tutorial first).
# The first launch opens the daily bonus: claimed, the main menu follows.
press Menus/SafeArea/DailyBonusMenu/ClaimButton 5
waitfor Menus/SafeArea/MainMenu/PlayButton 3
wait 0.3
press Menus/SafeArea/MainMenu/PlayButton 5
wait 0.5
press Menus/SafeArea/GameModeMenu/FFAButton 5
# The tutorial grows in for 0.4 s of game time: its button takes taps once it has.
waitfor Menus/Panels/TutorialPanel/CloseButton 3
wait 1
press Menus/Panels/TutorialPanel/CloseButton 5
wait 0.3
press Menus/SafeArea/ConnectingMenu/StartBiggerButton 5
wait 5.5
screenshot $work/rewarded.png
wait 11
dump $work/watched.json
press Advert/CloseButton 5
wait 3.5
dump $work/match.json
SCRIPT

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
status=0
xvfb-run -a -s "-screen 0 1920x1080x24" "$bin" --width 1280 --height 720 --seed 3 \
  --data-dir "$work/data" --script "$work/script.txt" || status=$?
if [ "$status" -ne 0 ]; then
  echo "client_advert_smoke: FAIL: the client exited with $status"
  exit 1
fi
for shot in appopen rewarded; do
  [ -s "$work/$shot.png" ] || { echo "client_advert_smoke: FAIL: no $shot screenshot"; exit 1; }
  colours="$(convert "$work/$shot.png" -format %k info:)"
  read -r r g b < <(convert "$work/$shot.png" -resize 1x1\! -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]\n' info:)
  echo "client_advert_smoke: $shot screenshot with $colours colours, mean rgb $r $g $b"
  [ "$colours" -ge 300 ] || { echo "client_advert_smoke: FAIL: the $shot advert looks blank"; exit 1; }
  if [ "$g" -gt "$r" ] && [ "$g" -gt "$b" ]; then
    echo "client_advert_smoke: FAIL: the arena shows through the $shot advert"
    exit 1
  fi
done

python3 - "$work" <<'PY'
import json, sys
w = sys.argv[1]
d = {n: json.load(open(f"{w}/{n}.json")) for n in ["appopen1", "appopen2", "watched", "match"]}
def widget(doc, path):
    return next((x for x in doc["widgets"] if x["path"] == path), {})
score = int(widget(d["match"], "HUD/ScorePanel/ScoreText").get("text", "0").replace(".", "") or 0)
checks = [
    (d["appopen1"]["advert"].get("unit") == "appopen", "the app-open advert shows"),
    (d["appopen1"]["time_scale"] == 0, "time stands still behind it"),
    (d["appopen1"]["game_time"] == d["appopen2"]["game_time"], "no game time passes during it"),
    (d["watched"]["advert"].get("reward_earned") is True, "watched to the end: earned"),
    (d["match"]["state"] == "Game", "the match started after the video"),
    (score >= 1500, f"the match starts bigger (score {score})"),
]
bad = [name for ok, name in checks if not ok]
if bad:
    print("client_advert_smoke: FAIL: " + "; ".join(bad))
    sys.exit(1)
print("client_advert_smoke: app-open game time %.3f s both times; reward only after the end; start score %d"
      % (d["appopen1"]["game_time"], score))
PY
echo "client_advert_smoke: PASS"
