#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# As root it runs apt-get; otherwise it prints the line to run.
# --peers adds the programs `scripts/figures --peers` measures beside ours.
# --windows adds the cross compiler, Wine and zip that `scripts/windows` uses.
set -euo pipefail
packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
          libbenchmark-dev xvfb xdotool x11-utils imagemagick valgrind python3
          clang libclang-rt-14-dev emscripten nodejs chromium firefox-esr
          dpkg-dev file lintian desktop-file-utils appstream
          libavformat-dev libavcodec-dev libavutil-dev)
# npm comes with some builds of nodejs and as a package of its own with Debian's.
command -v npm >/dev/null || packages+=(npm)
if [ "${1:-}" = "--peers" ]; then
  packages+=(chocolate-doom freedoom dosbox linux-perf)
fi
if [ "${1:-}" = "--windows" ]; then
  packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 zip)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get install -y ${missing[*]}" >&2
  exit 1
fi
