#!/usr/bin/env bash
# The loop after a match, scripted through the menus' own buttons in --headless (seed 3, where the
# idle player's monster is eaten in its first match): main menu -> FFA -> the death -> the end
# menu counts the XP -> the level-up menu (the profile starts 5 XP short of level 2) -> continue ->
# the end menu's quests and back -> play again; the second match is left through the HUD's exit
# panel, its end menu names the exit, home returns to the main menu. The dumps must show each
# screen with its buttons, the texts and figures, and the profile holding the rewards.
# Usage: end_loop_headless.sh BINARY [SHOTS_DIR]: with a directory the same script runs in the
# window under Xvfb and saves a screenshot of every screen there (END_LOOP_SIZE="W H", default
# "1920 1080"; END_LOOP_SAFE_AREA="L,T,R,B" a simulated notch). The window run is for looking at:
# its checks are reported, not enforced (a real-time match plays out differently).
set -euo pipefail
bin="$1"
shots="${2:-}"
work="${END_LOOP_WORK:-$(mktemp -d)}"
[ -n "${END_LOOP_WORK:-}" ] || trap 'rm -rf "$work"' EXIT

shot() { [ -n "$shots" ] && echo "screenshot $shots/$1.png" || true; }

cat >"$work/script.txt" <<SCRIPT
# The first launch's daily bonus (the start's app-open advert covers it at first), then the main
# menu.
waitfor Menus/SafeArea/DailyBonusMenu/ClaimButton 10
waitfor Advert 5
advert finish
wait 0.6
press Menus/SafeArea/DailyBonusMenu/ClaimButton
waitfor Menus/SafeArea/MainMenu/PlayButton 5
wait 0.6
$(shot main)
dump $work/main.json
press Menus/SafeArea/MainMenu/PlayButton
waitfor Menus/SafeArea/GameModeMenu/FFAButton 3
wait 0.6
press Menus/SafeArea/GameModeMenu/FFAButton
waitfor Menus/Panels/TutorialPanel/CloseButton 3
wait 1.2
press Menus/Panels/TutorialPanel/CloseButton
waitfor HUD/ScorePanel/ScoreText 10
wait 1
$(shot match1)
dump $work/match1.json
# A boost, then the joystick held for a while (the monster eats what lies in its way).
press HUD/ButtonsPanel/BoostButton
# That boost completes the boost quest (the profile starts one boost short): the HUD's banner.
wait 0.3
$(shot quest_banner)
dump $work/banner.json
drag 330 300 450 330 8
# The idle monster is eaten; the end menu opens and counts while its buttons stay away.
waitfor Menus/SafeArea/EndMenu/Card 300
wait 0.5
$(shot end1_counting)
dump $work/counting.json
waitfor Menus/SafeArea/LevelUPMenu/ContinueButton 15
wait 0.4
$(shot levelup)
dump $work/levelup.json
press Menus/SafeArea/LevelUPMenu/ContinueButton
waitfor Menus/SafeArea/EndMenu/Buttons/PlayAgainButton 5
wait 0.6
$(shot end1)
dump $work/end1.json
# The double-coin offer: its video runs to the end and pays the coins again.
press Menus/SafeArea/EndMenu/Card/Rewards/CoinRow/DoubleButton
waitfor Advert 5
advert finish
wait 1.5
$(shot end1_doubled)
dump $work/doubled.json
press Menus/SafeArea/EndMenu/Buttons/QuestButton
waitfor Menus/SafeArea/QuestMenu/BackButton 3
wait 0.6
$(shot quests)
dump $work/quests.json
# Claiming the boost quest pays its coins and opens the slot's next quest with a bounce.
press Menus/SafeArea/QuestMenu/Rows/QuestItem2/ClaimButton
wait 0.25
$(shot quests_claiming)
wait 1.2
$(shot quests_claimed)
dump $work/claimed.json
press Menus/SafeArea/QuestMenu/BackButton
waitfor Menus/SafeArea/EndMenu/Buttons/PlayAgainButton 3
wait 0.6
press Menus/SafeArea/EndMenu/Buttons/PlayAgainButton
waitfor HUD/ScorePanel/ScoreText 10
wait 1.5
dump $work/match2.json
key Escape
waitfor HUD/ExitPanel/Window/YesButton 3
wait 1.2
press HUD/ExitPanel/Window/YesButton
waitfor Menus/SafeArea/EndMenu/Buttons/HomeButton 20
wait 0.6
$(shot end2)
dump $work/end2.json
press Menus/SafeArea/EndMenu/Buttons/HomeButton
waitfor Menus/SafeArea/MainMenu/PlayButton 5
wait 0.6
$(shot home)
dump $work/home.json
SCRIPT

# Just short of level 2, so the first match's XP brings the level-up menu.
# One boost short of the third slot's first quest ("boost 83 times").
"$bin" --data-dir "$work/data" --prefs-set XP=395 --prefs-set Slot2QuestValue0=82 >/dev/null
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
status=0
if [ -n "$shots" ]; then
  mkdir -p "$shots"
  read -r w h <<<"${END_LOOP_SIZE:-1920 1080}"
  extra=()
  [ -n "${END_LOOP_SAFE_AREA:-}" ] && extra=(--safe-area "$END_LOOP_SAFE_AREA")
  xvfb-run -a -s "-screen 0 2560x1440x24" "$bin" --width "$w" --height "$h" "${extra[@]}" --no-ads --seed 3 \
    --data-dir "$work/data" --script "$work/script.txt" >"$work/out.txt" 2>&1 || status=$?
else
  "$bin" --headless --no-ads --seed 3 --data-dir "$work/data" --script "$work/script.txt" >"$work/out.txt" 2>&1 ||
    status=$?
fi
if [ "$status" -ne 0 ]; then
  echo "end_loop_headless: FAIL: the run exited with $status"
  grep -i 'script' "$work/out.txt" || tail -5 "$work/out.txt"
  exit 1
fi

python3 - "$work" "$shots" <<'PY'
import json, re, sys
work = sys.argv[1]
strict = not sys.argv[2]
def load(name):
    return json.load(open(f"{work}/{name}.json"))
def active(doc, path):
    return any(w["path"] == path and w.get("active", True) for w in doc["widgets"])
def text(doc, path):
    return next((w.get("text", "") for w in doc["widgets"] if w["path"] == path and w.get("active", True)), None)
def prefs(doc):
    return doc.get("prefs", doc.get("profile", {}))
def number(s):
    return int(re.sub(r"[^\d]", "", s or "") or -1)
bad = []
def check(ok, what):
    if not ok:
        bad.append(what)

E = "Menus/SafeArea/EndMenu"
L = "Menus/SafeArea/LevelUPMenu"
Q = "Menus/SafeArea/QuestMenu"
main, m1, ban, cnt, lu, e1, dbl, qm, cl, m2, e2, home = (
    load(n) for n in ("main", "match1", "banner", "counting", "levelup", "end1", "doubled", "quests", "claimed", "match2",
                      "end2", "home"))
check(main["menu"] == "MainMenu", "main menu")
check(m1["state"] == "Game" and not active(m1, "Menus"), "first match running, the menus hidden")
check(ban["state"] == "Game" and text(ban, "HUD/QuestBanner/Text") == "BOOST 83 TIMES",
      "the HUD's quest banner in the match: %s" % text(ban, "HUD/QuestBanner/Text"))
check(not active(ban, "Menus/QuestBanner"), "not the menus' banner in a match")
check(cnt["menu"] == "EndMenu" and not active(cnt, E + "/Buttons"), "the end menu counts without its buttons")
check((text(cnt, E + "/EndText") or "").startswith(("EATEN BY ", "YOU WERE EATEN!")), "first end text: %s" % text(cnt, E + "/EndText"))

check(lu["menu"] == "LevelUPMenu" and active(lu, L + "/ContinueButton"), "level-up menu with continue")
shown = number(text(lu, L + "/Banner/Star/LevelText"))
coins = number(text(lu, L + "/Rewards/CoinPill/Value"))
gems = number(text(lu, L + "/Rewards/GemPill/Value"))
check(shown >= 2 and coins == 70 * shown and gems == shown,
      "the level-up pays V x 70 coins and V gems: level %d, %d coins, %d gems" % (shown, coins, gems))

check(e1["menu"] == "EndMenu" and active(e1, E + "/Buttons/PlayAgainButton") and active(e1, E + "/Buttons/HomeButton"),
      "first end menu with its buttons")
score = number(text(e1, E + "/Card/Stats/ScoreRow/Value"))
check(score > 0, "the score: %s" % text(e1, E + "/Card/Stats/ScoreRow/Value"))
check(re.fullmatch(r"\d\d:\d\d:\d\d", text(e1, E + "/Card/Stats/TimeRow/Value") or "") is not None,
      "time alive as 00:00:00: %s" % text(e1, E + "/Card/Stats/TimeRow/Value"))
check(number(text(e1, E + "/Card/Rewards/CoinRow/Value")) > 0, "coins earned shown")
check(number(text(e1, E + "/Card/Rewards/LevelBar/Star/LevelText")) == shown, "the end menu's level is the new one")
earned = number(text(e1, E + "/Card/Rewards/CoinRow/Value"))
check(earned < 3000 and active(e1, E + "/Card/Rewards/CoinRow/DoubleButton"), "the double-coin offer below 3000")
check(number(text(dbl, E + "/Card/Rewards/CoinRow/Value")) == 2 * earned, "the coins doubled: %s" % text(dbl, E + "/Card/Rewards/CoinRow/Value"))
check(int(prefs(dbl)["Coin"]) == int(prefs(e1)["Coin"]) + earned, "the video paid the coins again")
check(not active(dbl, E + "/Card/Rewards/CoinRow/DoubleButton"), "the offer is gone once paid")

check(qm["menu"] == "QuestMenu", "the quest menu from the end menu")
rows = [w for w in qm["widgets"] if re.fullmatch(Q + r"/Rows/QuestItem\d", w["path"]) and w.get("active", True)]
check(len(rows) == 3, "three quest rows: %d" % len(rows))
R2 = Q + "/Rows/QuestItem2"
check(text(qm, R2 + "/Text") == "BOOST 83 TIMES" and text(qm, R2 + "/Progress/ProgressText") == "83 / 83"
      and active(qm, R2 + "/ClaimButton"), "the boost quest done and claimable: %s" % text(qm, R2 + "/Progress/ProgressText"))
check(active(e1, E + "/Buttons/QuestButton/Mark"), "the end menu's quest button carries the mark")
reward = number(text(qm, R2 + "/Reward/Value"))
check(int(prefs(cl)["Coin"]) == int(prefs(qm)["Coin"]) + reward, "the claim paid %d coins" % reward)
check(text(cl, R2 + "/Text") != "BOOST 83 TIMES" and not active(cl, R2 + "/ClaimButton"),
      "the slot's next quest: %s" % text(cl, R2 + "/Text"))
check(int(prefs(cl).get("QuestSlot2", 0)) == 1, "the slot moved on: %s" % prefs(cl).get("QuestSlot2"))
check(all(re.fullmatch(r"\d+ / \d+", text(qm, r["path"] + "/Progress/ProgressText") or "") for r in rows),
      "every row has its progress")

check(m2["state"] == "Game" and m2["menu"] != "EndMenu", "second match running")
check(e2["menu"] == "EndMenu" and active(e2, E + "/Buttons/HomeButton"), "second end menu with its buttons")
check(text(e2, E + "/EndText") == "YOU LEFT THE MATCH", "the exit named: %s" % text(e2, E + "/EndText"))
check(home["state"] == "Menu" and home["menu"] == "MainMenu", "home: the menu state and the main menu")
check(not active(home, E), "no end menu at home")
p = prefs(home)
check(int(p.get("Gem", 0)) >= sum(range(2, shown + 1)), "the level-ups' gems: %s" % p.get("Gem"))
check(int(p.get("XP", 0)) > 400, "XP past level 2: %s" % p.get("XP"))
check(int(p.get("Trophy", 0)) > 0, "trophies: %s" % p.get("Trophy"))
check(int(p.get("BestScore", 0)) == score, "best score %s is the first match's %d" % (p.get("BestScore"), score))
if bad:
    print("end_loop_headless: FAIL: " + "; ".join(bad))
    sys.exit(1 if strict else 0)
print("end_loop_headless: main -> match -> end -> level-up -> end -> quests -> match -> exit -> end -> home; "
      "profile Coin %s Gem %s XP %s Trophy %s BestScore %s" % (p.get("Coin"), p.get("Gem"), p.get("XP"), p.get("Trophy"), p.get("BestScore")))
PY
