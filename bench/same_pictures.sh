#!/usr/bin/env bash
# Whether two builds draw the same pictures: ten scripted frames (all three
# render modes, walking, turning, the FPS text, walking far off) through each
# build's marionette-tool, with the same files (the new build's), compared
# pixel by pixel:
#   same_pictures.sh OLD_BIN_DIR NEW_BIN_DIR
# e.g. bench/same_pictures.sh /tmp/old/build/bin build/bin
# Prints each frame's differing pixels and the largest difference of a
# channel (0..255); exits 1 when any frame differs.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 OLD_BIN_DIR NEW_BIN_DIR" >&2; exit 2; }
old=$1 new=$2
command -v compare >/dev/null || { echo "ImageMagick's compare is needed" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shots=(
  "first|--frames 1"
  "wireframe|--frames 60 --keys 2:space"
  "skeleton|--frames 60 --keys 2:space,4:space"
  "walk|--frames 120 --keys 2-100:up"
  "turn-and-walk|--frames 120 --keys 2-60:left,30-100:up"
  "fps-text|--frames 80"
  "far-off|--frames 600 --keys 1-590:up"
  "wireframe-walk|--frames 100 --keys 2:space,3-90:up"
  "skeleton-turn|--frames 90 --keys 2:space,4:space,5-80:right"
  "back-and-turn|--frames 80 --keys 2-70:down,20-50:right"
)
status=0
for shot in "${shots[@]}"; do
  name=${shot%%|*}
  read -r -a args <<<"${shot#*|}"
  "$old/marionette-tool" shot --dir "$new" "${args[@]}" --out "$work/old.png"
  "$new/marionette-tool" shot --dir "$new" "${args[@]}" --out "$work/new.png"
  pixels=$(compare -metric AE "$work/old.png" "$work/new.png" null: 2>&1 || true)
  largest=$(convert "$work/old.png" "$work/new.png" -compose difference -composite \
            -format '%[fx:round(255*maxima)]' info:)
  printf '%-16s %s pixels differ, by at most %s\n' "$name" "$pixels" "$largest"
  [ "$pixels" = 0 ] || status=1
done
exit $status
