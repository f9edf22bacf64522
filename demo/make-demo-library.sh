#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the small demo music library that `make run` opens: tagged tone
# tracks in album folders, some with cover pictures (as folder.jpg, as
# cover.jpg, or embedded in the tags), one album nested two levels deep and
# one hidden folder that the player must not list.
# Usage: make-demo-library.sh OUTPUT_FOLDER
set -eu
# lame reads tag texts in the locale's encoding; the album names are UTF-8.
export LC_ALL=C.UTF-8

out=${1:?usage: make-demo-library.sh OUTPUT_FOLDER}
work="$out.tmp.$$"
trap 'rm -rf "$work"' EXIT INT TERM
rm -rf "$work"
mkdir -p "$work"
scratch="$work/.scratch"
mkdir -p "$scratch"

# picture FILE COLOUR1 COLOUR2: a 300x300 gradient with a ring, as JPEG.
picture() {
  convert -size 300x300 "gradient:$2-$3" -fill none -stroke white -strokewidth 12 \
    -draw "circle 150,150 150,70" -quality 85 "$1"
}

# Tracks are made in parallel; a failed one fails the build.
pids=""
spawn() {
  "$@" &
  pids="$pids $!"
}
join() {
  for pid in $pids; do wait "$pid"; done
  pids=""
}

# track FOLDER FILE NUMBER COUNT TITLE ARTIST ALBUM FREQUENCY [COVER]
track() {
  wav="$scratch/$$.$3.$(echo "$1$2" | cksum | cut -d' ' -f1).wav"
  sox -n -r 44100 -c 2 "$wav" synth 5 sine "$8" sine "$(($8 * 3 / 2))" \
    remix 1 2 fade 0.05 5 0.6 vol 0.4
  set -- "$@" ""
  cover=$9
  mkdir -p "$1"
  if [ -n "$cover" ]; then
    lame --quiet -b 96 --add-id3v2 --id3v2-utf16 --tt "$5" --ta "$6" --tl "$7" --tn "$3/$4" --ty 2026 \
      --ti "$cover" "$wav" "$1/$2"
  else
    lame --quiet -b 96 --add-id3v2 --id3v2-utf16 --tt "$5" --ta "$6" --tl "$7" --tn "$3/$4" --ty 2026 "$wav" "$1/$2"
  fi
  rm -f "$wav"
}

a="$work/Morning Tones"
mkdir -p "$a"
picture "$a/folder.jpg" navy gold
spawn track "$a" "01 Sunrise.mp3" 1 3 "Sunrise" "The Sine Waves" "Morning Tones" 440
spawn track "$a" "02 Coffee.mp3" 2 3 "Coffee" "The Sine Waves" "Morning Tones" 494
spawn track "$a" "03 Commute.mp3" 3 3 "Commute" "The Sine Waves" "Morning Tones" 523

a="$work/Evening Chords"
mkdir -p "$a"
picture "$a/cover.jpg" darkred orange
spawn track "$a" "01 Dusk.mp3" 1 3 "Dusk" "Harmonic Society" "Evening Chords" 330
spawn track "$a" "02 Lanterns.mp3" 2 3 "Lanterns" "Harmonic Society" "Evening Chords" 370
spawn track "$a" "03 Night Train.mp3" 3 3 "Night Train" "Harmonic Society" "Evening Chords" 392
join

a="$work/Embedded Art"
picture "$scratch/embedded.jpg" darkgreen khaki
spawn track "$a" "01 Inside.mp3" 1 3 "Inside" "Tag Keepers" "Embedded Art" 587 "$scratch/embedded.jpg"
spawn track "$a" "02 Frame.mp3" 2 3 "Frame" "Tag Keepers" "Embedded Art" 659 "$scratch/embedded.jpg"
spawn track "$a" "03 Canvas.mp3" 3 3 "Canvas" "Tag Keepers" "Embedded Art" 698 "$scratch/embedded.jpg"

a="$work/Artists/Quiet Trio/Live Session"
mkdir -p "$a"
picture "$a/folder.jpg" indigo plum
spawn track "$a" "01 Opening.mp3" 1 2 "Opening" "Quiet Trio" "Live Session" 262
spawn track "$a" "02 Encore.mp3" 2 2 "Encore" "Quiet Trio" "Live Session" 294

a="$work/Chansons d'Été"
spawn track "$a" "01 Soleil.MP3" 1 3 "Soleil" "Les Harmoniques" "Chansons d'Été" 349
spawn track "$a" "02 Plage.mp3" 2 3 "Plage" "Les Harmoniques" "Chansons d'Été" 415
spawn track "$a" "03 Café.mp3" 3 3 "Café" "Les Harmoniques" "Chansons d'Été" 466
join

a="$work/Plain Sines"
spawn track "$a" "01 Low.mp3" 1 4 "Low" "Test Pattern" "Plain Sines" 220
spawn track "$a" "02 Middle.mp3" 2 4 "Middle" "Test Pattern" "Plain Sines" 440
spawn track "$a" "03 High.mp3" 3 4 "High" "Test Pattern" "Plain Sines" 880
join
sox -n -r 44100 -c 2 "$a/04 Raw.wav" synth 3 sine 660 fade 0.05 3 0.5 vol 0.4
echo "Not music: the player ignores this file." > "$a/notes.txt"

a="$work/.Hidden Album"
spawn track "$a" "01 Secret.mp3" 1 1 "Secret" "Nobody" "Hidden" 1000
join

rm -rf "$scratch"
rm -rf "$out"
mv "$work" "$out"
trap - EXIT INT TERM
