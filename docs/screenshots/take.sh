#!/bin/bash
# Retakes every picture in docs/screenshots/ (or the ones named as
# arguments) and builds the contact sheet (contact-sheet.png, ImageMagick's
# montage). Run by `make screenshots`,
# from the repository root, after a build; needs a display or xvfb-run.
#
# Each shot is a scenario script played in a window, photographed at a
# time (seconds since start) picked from a headless run of the same script.
set -euo pipefail
game=${GAME:-build/src/shuttle-duty}
out=docs/screenshots
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

close_ad='wait-until mainMenuPanel active 5\nwait-until AdCloseButton active 10\ntap AdCloseButton'
showroom="$close_ad\ntap StartBtnMMP"
play='--scene GamePlay%202 --mode 0 --level 1 --vehicle 1'

options='wait-until mainMenuPanel active 5\nwait-until AdCloseButton active 10\ntap AdCloseButton\ntap SettingBtnClick\ntap OptionsBtn'
controls="$options\ntap ControlsBtn"
# Two levels played, a third open: cards with times and stars, locked ones after.
records='prefs-int UnlockedLevel0 3\nprefs-int BestTime0_0 95\nprefs-int Stars0_0 3\nprefs-int BestTime0_1 150\nprefs-int Stars0_1 2'

# name | seconds | options (%20 is a space) | script (\n between lines) | options.json (none: the defaults)
shots=(
  "menu-main|5.5||$close_ad"
  "menu-main-4x3|5.5|--size 1024x768|$close_ad"
  "menu-main-21x9|5.5|--size 2560x1080|$close_ad"
  "menu-showroom-1|5.5||$showroom"
  "menu-showroom-2|5.5||$showroom\ntap SelectedBuses:1"
  "menu-showroom-3|5.5||$showroom\ntap SelectedBuses:2"
  "menu-showroom-4|5.5||$showroom\ntap SelectedBuses:3"
  "menu-showroom-5|5.5||$showroom\ntap SelectedBuses:4"
  "menu-showroom-21x9|5.5|--size 2560x1080|$showroom\ntap SelectedBuses:3"
  "menu-unlock-dialog|5.5||$showroom\ntap NextVehicleBtn\ntap BuySingleVehicleBtn"
  "menu-settings|5.5||$close_ad\ntap SettingBtnClick"
  "menu-exit|8.5||$close_ad\ntap ExitBtnMMP\nwait-until AdCloseButton active 10\ntap AdCloseButton"
  "menu-mode|5.5||$showroom\ntap SelectedVehicle"
  "menu-mode-city|5.5||$showroom\ntap SelectedVehicle\ntap SelectedMode:0"
  "menu-level-selection|5.5||$records\n$showroom\ntap SelectedVehicle\ntap SelectedMode:0\ntap PlayBtn"
  "menu-level-selection-offroad|5.5|--ads none|$records\nwait-until mainMenuPanel active 5\ntap StartBtnMMP\ntap SelectedVehicle\ntap SelectedMode:1\ntap PlayBtn"
  "menu-controls|5.5||$close_ad\ntap SettingBtnClick\ntap ControlsHelpBtn"
  "menu-loading|10||$showroom\ntap SelectedVehicle\ntap SelectedMode:0\ntap PlayBtn\ntap SelectLevel:0\ntap PlayBtnCLick\nwait-until AdCloseButton active 10\ntap AdCloseButton"
  "play-on-foot|2.5|$play --ads none|"
  "play-boarding-1|1.9|--scene GamePlay%202 --mode 0 --level 0 --vehicle 0 --ads none|autopilot on"
  "play-boarding-2|1.9|--scene GamePlay%202 --mode 0 --level 0 --vehicle 1 --ads none|autopilot on"
  "play-boarding-3|1.9|--scene GamePlay%202 --mode 0 --level 0 --vehicle 2 --ads none|autopilot on"
  "play-boarding-4|1.9|--scene GamePlay%202 --mode 0 --level 0 --vehicle 3 --ads none|autopilot on"
  "play-boarding-5|1.9|--scene GamePlay%202 --mode 0 --level 0 --vehicle 4 --ads none|autopilot on"
  "play-chase-near|14|$play|autopilot on"
  "play-chase-far|14|$play|autopilot on\nwait-until gamePlayControlsPanel active 30\ntap CameraBtn"
  "play-cockpit|14|$play|autopilot on\nwait-until gamePlayControlsPanel active 30\ntap CameraBtn\ntap CameraBtn"
  "play-top-down|14|$play|autopilot on\nwait-until gamePlayControlsPanel active 30\ntap CameraBtn\ntap CameraBtn\ntap CameraBtn"
  "play-4x3|14|$play --size 1024x768|autopilot on"
  "play-21x9|14|$play --size 2560x1080|autopilot on"
  "play-offroad|12|--scene GamePlay%202 --mode 1 --level 2 --vehicle 2|autopilot on"
  "play-night|14|--scene GamePlay%202 --mode 0 --level 5 --vehicle 1|autopilot on"
  "play-rain|14|--scene GamePlay%202 --mode 0 --level 8 --vehicle 1|autopilot on"
  "play-offroad-hills|14|--scene GamePlay%202 --mode 1 --level 0 --vehicle 2|autopilot on"
  "play-pause|6|$play|wait 3\ntap PauseBtnPressed"
  "play-controls|6|$play|wait 3\ntap PauseBtnPressed\ntap PauseControlsBtn"
  "play-hints|6|--scene GamePlay%202 --mode 0 --level 0 --vehicle 0 --ads none|"
  "play-hints-driving|13|--scene GamePlay%202 --mode 0 --level 0 --vehicle 0 --ads none|autopilot on\nwait-until drivingCam active 60\nwait-until gamePlayControlsPanel active 30\nautopilot off"
  "play-passengers-boarding|55|--scene GamePlay%202 --mode 0 --level 0 --vehicle 3 --ads none|autopilot on"
  "play-passenger-list|68|--scene GamePlay%202 --mode 0 --level 0 --vehicle 3 --ads none|autopilot on"
  "play-level-complete|134|--scene GamePlay%202 --mode 0 --level 0 --vehicle 0|autopilot on"
  "menu-options|6||$options\nkey Down\nkey Left"
  "menu-options-controls|6.5||$controls\nkey Down\nkey Right\nkey Return"
  "menu-options-4x3|6|--size 1024x768|$options\nkey Down"
  "menu-options-4k|6|--size 3840x2160|$options\nkey Down"
  "menu-settings-ui80-4x3|5.5|--size 1024x768|$close_ad\ntap SettingBtnClick|{\"uiScale\": 0.8}"
  "menu-main-ui70-4k|5.5|--size 3840x2160|$close_ad|{\"uiScale\": 0.7}"
  "play-ui80-4x3|14|$play --size 1024x768|autopilot on|{\"uiScale\": 0.8}"
  "play-ui60-4k|14|$play --size 3840x2160|autopilot on|{\"uiScale\": 0.6}"
  "play-level-failed|25|--scene GamePlay%202 --mode 0 --level 0 --vehicle 0|autopilot on\nwait-until gamePlayControlsPanel active 30\nautopilot off\ndrive 0.7 -0.6"
  "lang-de-menu|5.5|--language de|$close_ad"
  "lang-de-options|6|--language de|$options"
  "lang-de-driving|14|$play --language de|autopilot on"
  "lang-de-complete|150|--scene GamePlay%202 --mode 1 --level 0 --vehicle 0 --language de|autopilot on\nwait-until levelCompletePanel active 900"
  "lang-ar-menu|5.5|--language ar|$close_ad"
  "lang-ar-options|6|--language ar|$options"
  "lang-ar-driving|14|$play --language ar|autopilot on"
  "lang-ar-complete|150|--scene GamePlay%202 --mode 1 --level 0 --vehicle 0 --language ar|autopilot on\nwait-until levelCompletePanel active 900"
  "lang-zh_CN-menu|5.5|--language zh_CN|$close_ad"
  "lang-zh_CN-options|6|--language zh_CN|$options"
  "lang-zh_CN-driving|14|$play --language zh_CN|autopilot on"
  "lang-zh_CN-complete|150|--scene GamePlay%202 --mode 1 --level 0 --vehicle 0 --language zh_CN|autopilot on\nwait-until levelCompletePanel active 900"
)

take() {
  IFS='|' read -r name at options script playerOptions <<<"$1"
  printf '%b\nwait 600\n' "$script" >"$work/$name.scn"
  local opts=()
  read -ra opts <<<"$options"
  for i in "${!opts[@]}"; do opts[i]=${opts[i]//%20/ }; done
  # Options of its own: the player's saved camera view or quality must not
  # change the picture; a shot may give some.
  mkdir -p "$work/$name-config/shuttle-duty"
  [ -z "$playerOptions" ] || printf '%s\n' "$playerOptions" >"$work/$name-config/shuttle-duty/options.json"
  XDG_CONFIG_HOME="$work/$name-config" "$game" --data-dir "$work/$name" --script "$work/$name.scn" --screenshot "$out/$name.png" --at "$at" \
    --seconds "$(awk "BEGIN { print $at + 2 }")" "${opts[@]}" >"$work/$name.log" 2>&1 || true
  [ -s "$out/$name.png" ] && echo "took $name" || echo "FAILED $name (see $work/$name.log)"
}

# Names given: retake only those shots; the sheet is rebuilt from all.
wanted=" $* "
for shot in "${shots[@]}"; do
  [ $# -eq 0 ] || [[ $wanted == *" ${shot%%|*} "* ]] || continue
  rm -f "$out/${shot%%|*}.png"
  take "$shot" &
  while [ "$(jobs -rp | wc -l)" -ge "${JOBS:-3}" ]; do wait -n; done
done
wait

names=()
for shot in "${shots[@]}"; do names+=("$out/${shot%%|*}.png"); done
montage -label '%t' "${names[@]}" -geometry 320x180+6+6 -tile 5x -background '#20231c' -fill white \
  "$out/contact-sheet.png"
echo "contact sheet: $out/contact-sheet.png"
