#!/usr/bin/env bash
# Installs what is missing, builds, and opens the sample book.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
lectern_install_missing

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display to open the window on; the contents of the sample book:" >&2
    exec build/lectern-pack toc build/lectern
fi
exec build/lectern "$@"
