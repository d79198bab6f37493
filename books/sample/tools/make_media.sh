#!/bin/sh
# Make the media files of the Lectern sample book "Основы информатики".
#
#   ext/video/intro.webm   4 s, 320x240, VP8, no audio track: ffmpeg's test pattern
#   ext/audio/privet.ogg   a short Russian sentence spoken by espeak-ng, Ogg Vorbis
#
# Needs ffmpeg and espeak-ng (Debian: apt-get install -y ffmpeg espeak-ng).
# The page about multimedia (pages/PAGE35.html) also refers to
# ext/video/missing.webm; that file is deliberately not made.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
video_dir="$here/ext/video"
audio_dir="$here/ext/audio"
mkdir -p "$video_dir" "$audio_dir"

for tool in ffmpeg espeak-ng; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "make_media.sh: $tool is missing (apt-get install -y ffmpeg espeak-ng)" >&2
        exit 1
    fi
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Video: the moving test pattern with a frame counter, 25 frames a second.
ffmpeg -hide_banner -loglevel error -y \
    -f lavfi -i "testsrc=size=320x240:rate=25:duration=4" \
    -c:v libvpx -b:v 160k -deadline good -cpu-used 2 -g 50 \
    -an -map_metadata -1 -fflags +bitexact -flags:v +bitexact \
    "$video_dir/intro.webm"

# Audio: Russian speech synthesis, then Vorbis at a low quality setting.
espeak-ng -v ru -s 140 -w "$tmp/privet.wav" \
    "Здравствуйте! Вы открыли учебное пособие «Основы информатики». Приятного чтения."
ffmpeg -hide_banner -loglevel error -y -i "$tmp/privet.wav" \
    -c:a libvorbis -q:a 1 -ac 1 -map_metadata -1 -fflags +bitexact -flags:a +bitexact \
    "$audio_dir/privet.ogg"

ls -l "$video_dir/intro.webm" "$audio_dir/privet.ogg"
