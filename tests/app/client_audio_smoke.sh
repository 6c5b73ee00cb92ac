#!/usr/bin/env bash
# Client audio test: the window under Xvfb with SDL's disk audio driver, which writes what the game
# plays to a file. A scripted run holds the app-open advert for four seconds, then plays a match
# with boosts and bombs. Three runs: everything on; the sound switch off (music only); sound and
# music off. Checks: the first is not silent and is silent while the advert shows; switching the
# sound off takes the effects' peaks away but keeps the music; both off is silence.
# Exits 77 (skipped) only when Xvfb is missing.
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v Xvfb >/dev/null 2>&1; then
  echo "client_audio_smoke: SKIP: Xvfb is not installed"
  exit 77
fi

cat >"$work/script.txt" <<SCRIPT
# The app-open advert shows at about 5.8 s; it is held until 10.5 s, then the match.
wait 10.5
advert finish
wait 0.5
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
waitfor HUD/ButtonsPanel/BoostButton 10
wait 1
press HUD/ButtonsPanel/BoostButton
wait 0.7
press HUD/ButtonsPanel/BombButton
# The buttons wait out their cool-downs (boost 2.5 s, refreshed with the HUD's controls).
wait 3.5
press HUD/ButtonsPanel/BoostButton
wait 2
SCRIPT

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
record() {  # NAME [PREFS...]
  local name="$1"
  shift
  mkdir -p "$work/$name"
  for kv in "$@"; do "$bin" --data-dir "$work/$name" --prefs-set "$kv" >/dev/null; done
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$name.raw" xvfb-run -a -s "-screen 0 1280x720x24" "$bin" \
    --width 960 --height 540 --seed 3 --data-dir "$work/$name" --script "$work/script.txt" >"$work/$name.log" 2>&1 || {
    echo "client_audio_smoke: FAIL: the $name run exited with $?"
    cat "$work/$name.log"
    exit 1
  }
}
record on
record soundoff Sound=0
record silent Sound=0 Music=0

python3 - "$work" <<'PY'
import array, math, sys
work = sys.argv[1]

def load(name):
    return array.array('h', open(f"{work}/{name}.raw", 'rb').read())  # 16-bit stereo, 44.1 kHz

def windows(s, seconds=0.5):
    n = int(44100 * 2 * seconds)
    return [math.sqrt(sum(v * v for v in s[i:i + n]) / max(1, len(s[i:i + n]))) for i in range(0, len(s) - n + 1, n)]

def longest_silence(w):
    best = run = 0
    for v in w:
        run = run + 1 if v < 1 else 0
        best = max(best, run)
    return best * 0.5

on, off, silent = load("on"), load("soundoff"), load("silent")
peak = lambda s: max((abs(v) for v in s), default=0)
rms = lambda s: math.sqrt(sum(v * v for v in s) / max(1, len(s)))
w_on, w_off = windows(on), windows(off)
print(f"client_audio_smoke: on: {len(on) / 88200:.1f} s, rms {rms(on):.0f}, peak {peak(on)}, "
      f"silent stretch {longest_silence(w_on):.1f} s (the advert)")
print(f"client_audio_smoke: sound off: rms {rms(off):.0f}, peak {peak(off)}; both off: peak {peak(silent)}")
fails = []
if rms(on) < 500: fails.append("the game is (nearly) silent")
if longest_silence(w_on) < 3: fails.append("not silent while the advert shows")
if longest_silence(w_on) > 6: fails.append("silent for too long: music missing?")
if peak(on) < 1.25 * peak(off): fails.append("the sound switch does not take the effects away")
if rms(off) < 500: fails.append("sound off also took the music away")
if peak(silent) > 16: fails.append("sound and music off is not silence")
if fails:
    print("client_audio_smoke: FAIL: " + "; ".join(fails))
    sys.exit(1)
PY
