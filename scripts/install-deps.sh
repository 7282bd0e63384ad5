#!/usr/bin/env bash
# Installs the Debian packages that building, installing and running Orvelund need; with --tests,
# also those its tests, sanitizer builds and benchmarks need.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

# What building, installing and running need.
packages=(
    build-essential cmake pkg-config git
    # the skin: its SVGs rendered to PNG, its generator
    librsvg2-bin python3
    # JUCE itself, from Debian, and the headers its modules compile against
    juce-modules-source
    libasound2-dev libfreetype-dev libfontconfig1-dev libpng-dev libjpeg-dev zlib1g-dev
    libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev
    # the Standalone app's JACK support (headers only: JUCE loads libjack at run time)
    libjack-jackd2-dev
    # vector units chosen at run time, and vector maths, for the voices
    libhwy-dev
    # the LV2 plug-in's headers
    lv2-dev
)

# What the tests add (--tests).
test_packages=(
    # tests and benchmarks
    libgtest-dev libbenchmark-dev
    # sanitizer builds and fuzzers (clang with its runtimes), and the LV2 metadata check
    clang libclang-rt-dev lilv-utils sordi
    # the window tests: an X server of their own with a window manager, window captures and
    # pixel checks, the LV2 UI in jalv with a JACK server on its dummy backend
    xvfb openbox x11-apps x11-utils xdotool imagemagick jalv jackd2
    # Ardour's headless session tool, for the LV2's controls as a DAW shows them
    ardour
)

case "${1:-}" in
    "") ;;
    --tests) packages+=("${test_packages[@]}") ;;
    *)
        echo "usage: install-deps.sh [--tests]" >&2
        exit 2
        ;;
esac

# The build fetches the skin's fonts with npm. Machines that already have node and npm (from
# another source than Debian) keep theirs: Debian's npm package would clash with them.
if ! command -v npm >/dev/null 2>&1; then
    packages+=(npm)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ "${#missing[@]}" -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    # jackd2 asks whether to allow real-time priority; the window tests run JACK without it.
    echo "jackd2 jackd/tweak_rt_limits boolean false" | $SUDO debconf-set-selections
    $SUDO apt-get update
    $SUDO apt-get install -y "${missing[@]}"
fi
