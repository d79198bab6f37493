#!/usr/bin/env bash
# Installs what is missing, builds, and shows the sample book.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
lectern_install_missing

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
exec build/tools/lectern-pack/lectern-pack toc books/sample/manifest.xml
