#!/usr/bin/env bash
# Draws the program's own images with ImageMagick: icon 128 (a clock face
# under a satellite's signal arcs) at 256 to 16 pixels (the window takes 48,
# 32 and 16, Windows' icon file of the program all), and bitmap 129
# (the dialog's side picture: a globe with a satellite orbit). Run it from
# this folder after changing a drawing; the PNGs are committed.
set -euo pipefail

# The icon is drawn once at 192 pixels and scaled to each size (up to 256),
# so every size shows the same picture.
convert -size 192x192 xc:none \
  -fill '#1f4e8c' -stroke '#0d2a52' -strokewidth 8 -draw 'circle 80,116 80,46' \
  -fill '#f4f7fb' -stroke none -draw 'circle 80,116 80,60' \
  -stroke '#1f4e8c' -strokewidth 13 -draw 'line 80,116 80,76' \
  -strokewidth 11 -draw 'line 80,116 110,130' \
  -fill '#1f4e8c' -stroke none -draw 'circle 80,116 80,125' \
  -fill none -stroke '#e8a317' -strokewidth 11 -draw "path 'M 130,16 A 46,46 0 0,0 176,62'" \
  -draw "path 'M 152,16 A 24,24 0 0,0 176,40'" \
  -fill '#e8a317' -stroke none -draw 'circle 176,16 176,6' \
  icon_master.png
for size in 256 128 64 48 32 24 16; do
  convert icon_master.png -filter Lanczos -resize "${size}x${size}" -depth 8 "icon128_${size}.png"
done

# The tray icon's states: the same picture with a badge at its lower right,
# a green one with a tick after a synchronisation that set the clock, a red
# one with a cross after one that failed; big enough to tell at 16 pixels.
convert icon_master.png \
  -fill '#2e8b3d' -stroke '#f4f7fb' -strokewidth 8 -draw 'circle 144,144 144,94' \
  -fill none -stroke '#f4f7fb' -strokewidth 16 -draw "polyline 120,146 138,164 170,124" \
  icon_ok_master.png
convert icon_master.png \
  -fill '#c62828' -stroke '#f4f7fb' -strokewidth 8 -draw 'circle 144,144 144,94' \
  -stroke '#f4f7fb' -strokewidth 16 -draw 'line 124,124 164,164' -draw 'line 164,124 124,164' \
  icon_failed_master.png
for state in ok failed; do
  for size in 48 32 16; do
    convert "icon_${state}_master.png" -filter Lanczos -resize "${size}x${size}" -depth 8 "icon_${state}_${size}.png"
  done
  rm "icon_${state}_master.png"
done
rm icon_master.png

convert -size 84x192 gradient:'#0d2a52-#2f7fb8' \
  -fill '#3d9a5f' -stroke '#bfe3ff' -strokewidth 2 -draw 'circle 42,120 42,86' \
  -fill none -stroke '#bfe3ff' -strokewidth 1 \
  -draw 'ellipse 42,120 14,34 0,360' -draw 'line 42,86 42,154' \
  -draw 'line 8,120 76,120' -draw 'ellipse 42,120 34,12 180,360' \
  -stroke '#e8a317' -strokewidth 2 -draw 'ellipse 42,112 40,62 200,340' \
  -fill '#f4f7fb' -stroke '#e8a317' -strokewidth 1 -draw 'rectangle 56,58 66,66' \
  -draw 'line 50,62 56,62' -draw 'line 66,62 72,62' \
  -fill '#f4f7fb' -stroke none -font DejaVu-Sans-Bold -pointsize 15 -gravity north \
  -annotate +0+14 'GPS' \
  -depth 8 bitmap129.png
