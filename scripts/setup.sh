# Installs what the suite needs from Debian's packages, when it is missing. Sourced by the
# commands beside it; uses sudo when not run as root.

suite_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

suite_install() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The build and its tests: compiler, CMake and Ninja, Qt 6 Widgets (with the window-system
# interface the test driver closes windows through), GoogleTest, the fonts
# the layouts were measured with, and libcanberra with its PulseAudio backend and the freedesktop
# sound theme, whose bell the beep plays; and what the Debian package is made with (dpkg-shlibdeps,
# which reads the libraries the programs link, and file, with which CPack finds them).
suite_install_build() {
    suite_install g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-private-dev libgl-dev \
        libgtest-dev libgmock-dev fonts-liberation2 fonts-dejavu-core \
        libcanberra-dev libcanberra-pulse sound-theme-freedesktop dpkg-dev file
}

# What the tests need beyond the build: a sound server of their own, with a null sink they record
# from, to hear that a beep sounded; the validator of the desktop entries an install puts in place,
# xmllint and a reader of freedesktop menus (pyxdg) for its menu file, an SVG renderer for its
# scalable icons and xprop for the class of a real window; lintian, which judges the Debian package; and a desktop session for a screen reader's
# view: an X server, a window manager, D-Bus with the accessibility bus, the AT-SPI client library
# and a way to type on the display.
suite_install_test() {
    suite_install pulseaudio pulseaudio-utils desktop-file-utils xvfb openbox dbus at-spi2-core \
        python3-pyatspi xdotool libxml2-utils python3-xdg librsvg2-bin x11-utils lintian
}

# Configures (once) and builds the suite in the given folder, with any further CMake options.
suite_build() {
    local folder=$1
    shift
    [ -f "$folder/build.ninja" ] || cmake -S "$suite_root" -B "$folder" -G Ninja "$@" || return 1
    cmake --build "$folder"
}
