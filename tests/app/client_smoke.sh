#!/usr/bin/env bash
# Client smoke test: boots the window under Xvfb with the UI test screen, drives it with a script
# (a button, the slider, the input field), takes a screenshot, and checks that the picture is not
# blank and that the dump shows the changed values. Exits 77 (skipped) only when Xvfb is missing.
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v Xvfb >/dev/null 2>&1; then
  echo "client_smoke: SKIP: Xvfb is not installed"
  exit 77
fi

cat >"$work/script.txt" <<SCRIPT
# Let the screen settle, then use each kind of input once.
wait 0.3
press Demo/Controls/PlayButton
expect Demo/Controls/Status Play pressed 1 time
drag 380 372 600 372 0.4
expect Demo/Controls/VolumeLabel Volume: 89
press Demo/Controls/NameField
type Smoky
key Return
expect Demo/Controls/Greeting Welcome, Smoky!
wait 0.2
screenshot $work/shot.png
dump $work/dump.json
wait 0.1
SCRIPT

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# Mesa's software driver keeps a few bytes after unloading; that is not ours to fix.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
status=0
xvfb-run -a -s "-screen 0 1920x1080x24" "$bin" --ui-demo --width 1280 --height 720 \
  --data-dir "$work/data" --script "$work/script.txt" || status=$?
if [ "$status" -ne 0 ]; then
  echo "client_smoke: FAIL: the client exited with $status"
  exit 1
fi
[ -s "$work/shot.png" ] || { echo "client_smoke: FAIL: no screenshot"; exit 1; }

# Not blank: a screen of panels, text and icons has thousands of colours.
colours="$(convert "$work/shot.png" -format %k info:)"
size="$(identify -format '%wx%h' "$work/shot.png")"
echo "client_smoke: screenshot $size with $colours colours"
[ "$size" = "1280x720" ] || { echo "client_smoke: FAIL: screenshot size $size"; exit 1; }
[ "$colours" -ge 500 ] || { echo "client_smoke: FAIL: the screenshot looks blank ($colours colours)"; exit 1; }

# The dump shows what the script changed.
python3 - "$work/dump.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
w = {x["path"]: x for x in doc["widgets"]}
checks = [
    (w["Demo/Controls/VolumeSlider"]["value"] == 89, "slider value 89"),
    (w["Demo/Controls/NameField"]["text"] == "Smoky", "input field text"),
    (w["Demo/Controls/Status"]["text"] == "Play pressed 1 time", "button handler ran"),
    (doc["state"] == "Menu" and "prefs" in doc and "menu" in doc, "dump shape"),
]
bad = [name for ok, name in checks if not ok]
if bad:
    print("client_smoke: FAIL: dump lacks: " + ", ".join(bad))
    sys.exit(1)
print("client_smoke: dump ok")
PY
# A failing line fails the run and names itself, in the window too.
printf 'wait 0.1\npress Demo/Controls/LockedButton\n' >"$work/bad.txt"
status=0
xvfb-run -a -s "-screen 0 1920x1080x24" "$bin" --ui-demo --data-dir "$work/data" --script "$work/bad.txt" \
  2>"$work/bad.err" >/dev/null || status=$?
if [ "$status" -eq 0 ] || ! grep -q "script:2: press: 'Demo/Controls/LockedButton' is not interactable" "$work/bad.err"; then
  echo "client_smoke: FAIL: a failing script line was not reported (exit $status)"
  cat "$work/bad.err"
  exit 1
fi
echo "client_smoke: PASS"
