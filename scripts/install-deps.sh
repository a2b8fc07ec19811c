#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# As root it runs apt-get; otherwise it prints the line to run.
# --peers adds the programs `scripts/figures --peers` measures beside ours.
# --windows adds the cross compiler, Wine, zip and unzip that `scripts/windows`
# uses, and a deb-src list mirroring the configured archive where there is
# none, for the libraries it builds from Debian's sources (`apt-get source`).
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
  packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 zip unzip)
fi
# apt-get source reads deb-src entries: the configured archives' own.
sources_missing=0
if [ "${1:-}" = "--windows" ] &&
   ! grep -rqs '^ *\(Types:.*deb-src\|deb-src\)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  sources_missing=1
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && [ "$sources_missing" -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
  fi
  [ "$sources_missing" -eq 0 ] || echo "No deb-src entries for apt-get source: run this as root once." >&2
  exit 1
fi
if [ "$sources_missing" -eq 1 ]; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -n 's/^Types: *deb *$/Types: deb-src/;/^ *#/d;p' /etc/apt/sources.list.d/debian.sources \
      >/etc/apt/sources.list.d/vextron-deb-src.sources
  else
    sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list \
      >/etc/apt/sources.list.d/vextron-deb-src.list
  fi
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
[ ${#missing[@]} -eq 0 ] || apt-get install -y -qq --no-install-recommends "${missing[@]}"
