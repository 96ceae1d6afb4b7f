#!/usr/bin/env bash
# Makes Velmar's key-sound clips: the digits and the decimal point spoken in
# Mandarin, and two short signal tones for the grade input window (number
# found / not found). Run once; the WAV files it writes are kept in the tree,
# so building the programs never needs espeak-ng or sox.
#
# Each clip is named after the sound's resource id: sound_<id>.wav.
#   174..183  "0".."9"   (the digit's value + 174)
#   184       "."
#   188       "w"  number not found  (low falling buzz)
#   189       "t"  number found      (two rising notes)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here}"

need_install=()
command -v espeak-ng >/dev/null 2>&1 || need_install+=(espeak-ng)
command -v sox >/dev/null 2>&1 || need_install+=(sox)
if ((${#need_install[@]})); then
  apt-get install -y "${need_install[@]}" ||
    { apt-get update && apt-get install -y "${need_install[@]}"; }
fi

rate=22050
max_len=0.37     # a clip must end before the next 200 ms tick's sound is well under way
fit_len=0.34     # longer speech is sped up (pitch kept) to this length
min_len=0.22     # very short speech is slowed down a little towards this length
fade=0.03        # short fade-out so a clip never ends in a click

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Final shaping shared by every clip: 16-bit mono at one rate, never longer
# than max_len, faded out and normalised to a peak level (dB). Speech peaks
# just under full scale; the steady tones are far denser than speech, so they
# peak lower to sound about as loud as the digits.
finish() {
  local in="$1" dst="$2" level="${3:--1}"
  local len
  len="$(soxi -D "$in")"
  if awk -v l="$len" -v m="$max_len" 'BEGIN { exit !(l > m) }'; then
    sox -V1 "$in" "$work/cut.wav" trim 0 "$max_len"
    len="$max_len"
  else
    cp "$in" "$work/cut.wav"
  fi
  sox -V1 "$work/cut.wav" -b 16 -c 1 -e signed-integer "$dst" \
    rate -v "$rate" fade t 0.005 "$len" "$fade" norm "$level"
}

speak() {
  local text="$1" dst="$2"
  espeak-ng -v cmn -s 200 -p 50 -w "$work/raw.wav" "$text"
  # Take off the leading and trailing silence the synthesiser adds.
  sox "$work/raw.wav" "$work/trim.wav" \
    silence 1 0.01 0.3% reverse silence 1 0.01 0.3% reverse
  local len factor
  len="$(soxi -D "$work/trim.wav")"
  factor="$(awk -v l="$len" -v f="$fit_len" -v m="$min_len" 'BEGIN {
    r = 1
    if (l > f) r = l / f
    if (l < m) { r = l / m; if (r < 0.75) r = 0.75 }
    printf "%.4f", r }')"
  if [[ "$factor" != "1.0000" ]]; then
    sox "$work/trim.wav" "$work/fit.wav" tempo -s "$factor"
  else
    cp "$work/trim.wav" "$work/fit.wav"
  fi
  finish "$work/fit.wav" "$dst"
}

digits=(零 一 二 三 四 五 六 七 八 九)
for i in "${!digits[@]}"; do
  speak "${digits[$i]}" "$out/sound_$((174 + i)).wav"
done
speak "点" "$out/sound_184.wav"

# "t": found. Two bright rising notes.
sox -n -r "$rate" -c 1 "$work/t1.wav" synth 0.11 sine 880 fade t 0.005 0.11 0.03
sox -n -r "$rate" -c 1 "$work/t2.wav" synth 0.16 sine 1320 fade t 0.005 0.16 0.08
sox "$work/t1.wav" "$work/t2.wav" "$work/t.wav"
finish "$work/t.wav" "$out/sound_189.wav" -10

# "w": not found. A low, falling, slightly rough buzz.
sox -n -r "$rate" -c 1 "$work/w.wav" synth 0.30 square 240-160 vol 0.5 lowpass 1800 fade t 0.005 0.30 0.06
finish "$work/w.wav" "$out/sound_188.wav" -14

for f in "$out"/sound_*.wav; do
  printf '%s\t%ss\n' "$(basename "$f")" "$(soxi -D "$f")"
done
