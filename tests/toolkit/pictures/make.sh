#!/usr/bin/env bash
# Remakes the picture fixtures of tests/toolkit/picture_kinds_test.cpp from a corner of the game's
# own map picture: each kind written by ImageMagick, and next to it (.rgb) the pixels
# ImageMagick itself reads back from that file, 8-bit R, G, B, top row first.
# Usage: tests/toolkit/pictures/make.sh [game folder, default build/game]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=$(cd "${1:-$here/../../../build/game}" && pwd)
convert=/usr/bin/convert  # ImageMagick's own, not a stand-in earlier on the PATH
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 13 x 9: an odd width, so that every kind pads its rows.
$convert "$game/map.jpg" -crop 13x9+300+400 +repage "$work/colour.png"
# The same with a ramp of see-through pixels, for the kinds that hold alpha.
$convert "$work/colour.png" -alpha set -channel A -fx "i/w" +channel "$work/alpha.png"

make() {  # name source options...
  local name=$1 src=$2
  shift 2
  $convert "$work/$src.png" "$@" "$here/$name"
  $convert "$here/$name" -colorspace sRGB -depth 8 "rgb:$here/${name%.*}.rgb"
}

make os2-1.bmp colour -colors 2 -type Palette -define bmp:format=bmp2
make os2-4.bmp colour -colors 12 -type Palette -define bmp:format=bmp2
make os2-24.bmp colour -type TrueColor -define bmp:format=bmp2
make v3-8-rle.bmp colour +dither -colors 40 -type Palette -compress RLE -define bmp:format=bmp3
make v3-24.bmp colour -type TrueColor -define bmp:format=bmp3
make v3-32.bmp alpha -type TrueColorAlpha -define bmp:format=bmp3 -define bmp3:alpha=true
make v4-1.bmp colour -monochrome -define bmp:format=bmp4
make v5-4.bmp colour -colors 9 -type Palette
make v5-8.bmp colour +dither -colors 60 -type Palette -compress None
make v5-8-rle.bmp colour +dither -colors 60 -type Palette -compress RLE
make v5-16-555.bmp colour -type TrueColor -define bmp:subtype=RGB555
make v5-16-565.bmp colour -type TrueColor -define bmp:subtype=RGB565
make v5-16-1555.bmp alpha -type TrueColorAlpha -define bmp:subtype=ARGB1555
make v5-16-4444.bmp alpha -type TrueColorAlpha -define bmp:subtype=ARGB4444
make v5-24.bmp colour -type TrueColor
make v5-32.bmp alpha -type TrueColorAlpha -define bmp:subtype=ARGB8888
# JPEG with four channels: ImageMagick writes them as Adobe's inverted YCCK.
make ycck.jpg colour -colorspace CMYK -quality 90
make ycck-progressive.jpg colour -colorspace CMYK -quality 90 -interlace JPEG
