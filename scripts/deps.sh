# Sourced by run.sh and test.sh: installs the Debian packages the build needs,
# only those that are missing, without questions.
lectern_packages=(
    g++ cmake ninja-build pkg-config binutils
    libxml2-dev libicu-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-qpa-plugins qt6-webengine-dev qt6-svg-dev qt6-pdf-dev qt6-translations-l10n
    fonts-dejavu-core xvfb xauth xdotool
)

lectern_install_missing() {
    local missing=() p
    for p in "${lectern_packages[@]}" "$@"; do
        dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}
