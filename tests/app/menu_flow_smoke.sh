#!/usr/bin/env bash
# The front of the game end to end, driven by a script: start-up -> loading screen -> main menu ->
# game-mode menu -> first-game tutorial -> connecting screen -> match -> (the connection drops, the
# match ends) -> end menu -> home -> main menu. Run as `menu_flow_smoke.sh BINARY headless` or
# `... window` (the client under Xvfb, with screenshots of each screen checked for content).
# Exits 77 (skipped) only when the window run has no Xvfb.
set -euo pipefail
bin="$1"
how="${2:-headless}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

shot() { [ "$how" = window ] && echo "screenshot $work/$1.png" || true; }

cat >"$work/script.txt" <<SCRIPT
waitfor Menus/SafeArea/LoadingMenu/LoadingText 2
expect Menus/SafeArea/LoadingMenu/LoadingText LOADING...
# Each screen fades in from the backdrop: shots wait for the fade.
wait 0.6
$(shot loading)
# The first launch opens the daily bonus on day 1 (the app-open advert of the start covers it
# 0.8 s later); claiming it leads to the main menu.
waitfor Menus/SafeArea/DailyBonusMenu/ClaimButton 10
waitfor Advert 5
advert finish
wait 0.6
$(shot daily)
press Menus/SafeArea/DailyBonusMenu/ClaimButton 5
waitfor Menus/SafeArea/MainMenu/PlayButton 3
wait 0.6
expect Menus/SafeArea/MainMenu/PlayButton/Label PLAY
$(shot main)
press Menus/SafeArea/MainMenu/PlayButton 5
waitfor Menus/SafeArea/GameModeMenu/TagButton 2
wait 0.6
$(shot mode)
press Menus/SafeArea/GameModeMenu/TagButton 5
waitfor Menus/Panels/TutorialPanel/CloseButton 2
wait 1
press Menus/Panels/TutorialPanel/CloseButton 5
waitfor Menus/SafeArea/ConnectingMenu/ModeText 2
expect Menus/SafeArea/ConnectingMenu/ModeText TAG
$(shot connecting)
waitfor HUD/ScorePanel/ScoreText 5
wait 2
$(shot match)
dump $work/match.json
# Without a connection the match ends after its grace time.
network off
waitfor Menus/SafeArea/EndMenu/Buttons/HomeButton 40
network on
wait 0.6
$(shot end)
press Menus/SafeArea/EndMenu/Buttons/HomeButton 5
waitfor Menus/SafeArea/MainMenu/PlayButton 3
wait 0.5
expect Menus/SafeArea/MainMenu/PlayButton/Label PLAY
dump $work/home.json
SCRIPT

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
status=0
if [ "$how" = window ]; then
  if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v Xvfb >/dev/null 2>&1; then
    echo "menu_flow_smoke: SKIP: Xvfb is not installed"
    exit 77
  fi
  run_window() {
    status=0
    rm -rf "$work/data"
    xvfb-run -a -s "-screen 0 1920x1080x24" "$bin" --width 1280 --height 720 --seed 3 \
      --data-dir "$work/data" --script "$work/script.txt" 2> >(tee "$work/stderr.txt" >&2) || status=$?
  }
  run_window
  # Two runs of xvfb-run -a at once can pick the same display: a server that did not start is
  # tried once more.
  if [ "$status" -ne 0 ] && grep -qi "xvfb\|cannot open a window\|display" "$work/stderr.txt"; then
    echo "menu_flow_smoke: the virtual display did not come up; trying again"
    sleep 1
    run_window
  fi
else
  "$bin" --headless --seed 3 --data-dir "$work/data" --script "$work/script.txt" || status=$?
fi
if [ "$status" -ne 0 ]; then
  echo "menu_flow_smoke ($how): FAIL: the game exited with $status"
  exit 1
fi

python3 - "$work/match.json" "$work/home.json" <<'PY'
import json, sys
match, home = (json.load(open(p)) for p in sys.argv[1:3])
def active(doc, path):
    return any(w["path"] == path and w.get("active", True) for w in doc["widgets"])
checks = [
    (match["state"] == "Game", "the match runs"),
    (not active(match, "Menus"), "the menus hide in the match"),
    (home["state"] == "Menu" and home["menu"] == "MainMenu", "home is the main menu"),
    (active(home, "Menus/SafeArea/MainMenu"), "the main menu shows"),
    (active(home, "Menus/SafeArea/InfoPanel"), "the currency bar shows"),
    (home["prefs"].get("FirstPlay") == 1, "the first game is remembered"),
]
bad = [name for ok, name in checks if not ok]
if bad:
    print("menu_flow_smoke: FAIL: " + ", ".join(bad))
    sys.exit(1)
PY

if [ "$how" = window ]; then
  for s in loading daily main mode connecting match end; do
    [ -s "$work/$s.png" ] || { echo "menu_flow_smoke: FAIL: no screenshot of $s"; exit 1; }
    colours="$(convert "$work/$s.png" -format %k info:)"
    [ "$colours" -ge 300 ] || { echo "menu_flow_smoke: FAIL: the $s screen looks blank ($colours colours)"; exit 1; }
  done
fi
echo "menu_flow_smoke ($how): PASS"
