#!/bin/sh
# Replays watched in the game: "Watch replay" on the level-complete dialog
# comes back to the dialog; the level card's replays list watches and
# exports; a dropped file plays, a bad one only says why. Every way back
# leaves the player's store as it was. Usage: in_game.sh GAME [window];
# window watches from the list in a window on $DISPLAY and leaves with Esc.
game=$1
work=$(mktemp -d) || exit 2
trap '[ -n "$KEEP" ] || rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/config"
unset XDG_DOCUMENTS_DIR
mkdir -p "$XDG_CONFIG_HOME" "$HOME"
# Where xdg-user-dir DOCUMENTS would say; read, never run.
printf '# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR="$HOME/Papers"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"
store="$work/store"
fail() { echo "FAIL: $*"; exit 1; }
headless=--headless
run() {  # name, then options; the script is $work/name.scn
  name=$1
  shift
  "$game" $headless --seed 1 --ads none --data-dir "$store" --script "$work/$name.scn" "$@" >"$work/$name.out" 2>&1 ||
    fail "$name: $(grep -E '"fail"|error' "$work/$name.out" | head -3)"
}
# The stored keys printed by each print-prefs, one line each.
prefs() { grep '"prefs"' "$work/$1.out" | sed 's/^{"frame":[0-9]*,"t":[0-9.]*,//'; }
same_prefs() {  # name: every print-prefs of the run printed the same store
  [ "$(prefs "$1" | wc -l)" -ge 2 ] || fail "$1: the store was not printed"
  [ "$(prefs "$1" | sort -u | wc -l)" -eq 1 ] || fail "$1: the store changed: $(prefs "$1" | sort -u)"
}

if [ "$2" = window ]; then
  "$game" --headless --ads none --data-dir "$store" --mode 0 --level 0 --autopilot --seconds 200 >/dev/null 2>&1 ||
    fail "no run to watch"
  cat >"$work/window.scn" <<'SCN'
wait-until mainMenuPanel active 10
tap StartBtnMMP
tap SelectedVehicle
tap SelectedMode:0
tap PlayBtn
tap OpenReplays:0
print-prefs
tap WatchReplay:0
wait-until ReplayOverlay active 10
expect-scene "GamePlay 2"
wait 2
key Escape
wait-until levelSelectionPanel active 20
wait 2
expect-active replaysList true
expect-active mainMenuPanel false
print-prefs
SCN
  headless=
  run window --scene MainMenu
  same_prefs window
  echo "watched from the list in a window and back"
  exit 0
fi

# Completed, watched to its end, back at the dialog; then the level goes on.
cat >"$work/dialog.scn" <<'SCN'
autopilot on
wait-until levelCompletePanel active 300
autopilot off
print-prefs
frames 1
expect-focus NextBtnPressed
key Up
expect-focus WatchReplayBtn
key Return
wait-until ReplayOverlay active 5
expect-active levelCompletePanel false
wait-until levelCompletePanel active 300
expect-active ReplayOverlay true
wait-until ReplayOverlay inactive 30
expect-scene "GamePlay 2"
expect-active levelCompletePanel true
expect-timescale 0.0001
print-prefs
tap NextBtnPressed
frames 2
expect-int SelectedLevelSelectedMode == 1
SCN
run dialog --scene "GamePlay 2" --mode 1 --level 0 --vehicle 0
same_prefs dialog
[ "$(grep -c '"run"' "$work/dialog.out")" -ge 2 ] || fail "dialog: the replay did not report its run"

# Left early with B (and with the bar's back button), the run catches up unseen.
for how in "pad b" "tap LeaveReplayBtn"; do
  cat >"$work/leave.scn" <<SCN
prefs-int SelectedMode 0
prefs-int SelectedLevelSelectedMode 0
load "GamePlay 2"
autopilot on
wait-until levelCompletePanel active 300
autopilot off
print-prefs
tap WatchReplayBtn
wait-until ReplayOverlay active 5
wait 3
$how
wait-until ReplayOverlay inactive 5
# Catching up runs the rest of the run's frames, so its game time passes.
wait-until levelCompletePanel active 300
expect-timescale 0.0001
print-prefs
SCN
  run leave --scene MainMenu
  same_prefs leave
done

# The level card: its replays list, export twice, watch and come back.
cat >"$work/list.scn" <<'SCN'
wait-until mainMenuPanel active 5
tap StartBtnMMP
tap SelectedVehicle
tap SelectedMode:0
tap PlayBtn
expect-active levelSelectionPanel true
expect-active OpenReplays:0 true
expect-active OpenReplays:1 false
tap SelectLevel:0
tap OpenReplays:0
frames 1
expect-focus WatchReplay:0
key Escape
expect-active replaysList false
expect-active levelSelectionPanel true
tap OpenReplays:0
expect-active replaysList true
expect-text listTitleTxt "City level 1: replays"
expect-active bestRun true
expect-active lastRun true
tap ExportReplay:0
tap ExportReplay:0
print-prefs
tap WatchReplay:0
wait-until ReplayOverlay active 5
expect-scene "GamePlay 2"
key Escape
wait-until levelSelectionPanel active 10
expect-scene MainMenu
expect-active replaysList true
wait 2
expect-active levelSelectionPanel true
expect-active mainMenuPanel false
expect-active replaysList true
expect-active PlayBtnCLick true
expect-active outlineImages0 true
print-prefs
SCN
run list --scene MainMenu
same_prefs list
docs="$HOME/Papers"
[ -f "$docs/city-00-best.sdreplay" ] && [ -f "$docs/city-00-best-2.sdreplay" ] || fail "export: $(ls -R "$docs" 2>&1)"
cmp -s "$docs/city-00-best.sdreplay" "$store/replays/city-00-best.sdreplay" || fail "export: not the kept file"
grep -q "Exported to $docs/city-00-best-2.sdreplay" "$work/list.out" || fail "export: the player was not told where"

# Dropped files: a bad one says why and nothing else happens; a good one
# plays and comes back to the screen it was dropped on.
printf 'a shopping list\n' >"$work/bad.sdreplay"
cat >"$work/drop.scn" <<SCN
wait-until mainMenuPanel active 5
tap SettingBtnClick
print-prefs
drop $work/bad.sdreplay
expect-active Notice true
expect-log "Cannot play the replay $work/bad.sdreplay: it is not a Shuttle Duty replay."
expect-scene MainMenu
expect-active settingPanel true
frames 2
drop $docs/city-00-best.sdreplay
wait-until ReplayOverlay active 5
wait-until ReplayOverlay inactive 300
wait-until settingPanel active 10
expect-scene MainMenu
wait 2
expect-active settingPanel true
expect-active mainMenuPanel false
print-prefs
SCN
run drop --scene MainMenu
same_prefs drop
[ "$(grep -c 'Cannot play the replay' "$work/drop.out")" -eq 1 ] || fail "drop: the message is not said once"
# Dropped in the middle of a level: back to that moment, and the run goes
# on, recorded from its start.
cat >"$work/midway.scn" <<SCN
prefs-int SelectedMode 0
prefs-int SelectedLevelSelectedMode 0
load "GamePlay 2"
autopilot on
wait 30
autopilot off
print-prefs
drop $docs/city-00-best.sdreplay
wait-until ReplayOverlay active 5
wait 2
key Escape
# The level is built again and caught up with unseen: a moment of game time.
wait 1
expect-scene "GamePlay 2"
expect-active levelCompletePanel false
print-prefs
autopilot on
wait-until levelCompletePanel active 300
SCN
run midway --scene MainMenu
[ "$(prefs midway | head -2 | sort -u | wc -l)" -eq 1 ] || fail "midway: the store changed: $(prefs midway)"
grep -aq '^outcome completed' "$store/replays/city-00-last.sdreplay" || fail "midway: the run was not recorded on"

# The loading screen is no place to start one: the level would switch in over it.
cat >"$work/loading.scn" <<SCN
wait-until mainMenuPanel active 5
tap StartBtnMMP
tap SelectedVehicle
tap SelectedMode:0
tap PlayBtn
tap SelectLevel:0
tap PlayBtnCLick
wait 1.5
drop $docs/city-00-best.sdreplay
expect-log "Cannot play the replay $docs/city-00-best.sdreplay while a level is loading."
wait-until TabToContinue active 10
tap TabToContinue
frames 2
expect-scene "GamePlay 2"
SCN
run loading --scene MainMenu
echo "watched in the game: dialog, list, export, drops"
