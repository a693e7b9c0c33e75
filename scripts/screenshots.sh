#!/usr/bin/env bash
# The README's pictures of the dialog, taken again: the GUI tests' screenshot
# cases run the Windows program under Wine and Xvfb, and their pictures are
# copied from build/screenshots/ to docs/.
#   dialog.png            a preset of three rows along the sample paths
#   dialog-picked.png     the preview along a picked L-shaped path
#   dialog-selection.png  the preview of the walls of an example plan's selection:
#                         examples/$SCREENSHOT_EXAMPLE.host with its .preset (default plan)
#
#   scripts/screenshots.sh [case...]   (default: screenshot screenshot_picked screenshot_selection)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

bash scripts/setup.sh
# shellcheck source=scripts/wine-env.sh
source "$root/scripts/wine-env.sh"

build=build/windows
preset=windows
if ! runs_32bit; then
  build=build/windows-x64 # this kernel starts no 32-bit programs
  preset=windows-x64
fi
cmake --preset "$preset" >/dev/null
cmake --build "$build" -j"$(nproc)" --target vomurel guidriver jwhost >/dev/null

cases=("$@")
[ "${#cases[@]}" -gt 0 ] || cases=(screenshot screenshot_picked screenshot_selection)
for c in "${cases[@]}"; do
  ctest --test-dir "$build" -R "^gui_${c}\$" --output-on-failure --repeat until-pass:2 >&2
  case "$c" in
    screenshot) picture=dialog.png ;;
    screenshot_picked) picture=dialog-picked.png ;;
    screenshot_selection) picture=dialog-selection.png ;;
    *)
      echo "screenshots: $c is no screenshot case" >&2
      exit 2
      ;;
  esac
  cp "build/screenshots/$picture" "docs/$picture"
  echo "screenshots: docs/$picture"
done
