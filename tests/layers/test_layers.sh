#!/usr/bin/env bash
# Arrows point down: each folder includes only its own layer and those below
# it. Prints every include that points up and fails on any.
#   test_layers.sh SOURCE_DIR
set -uo pipefail
cd "${1:?source folder}" || exit 2

failed=0
# FOLDER, then the folders it must not include, as one extended regex.
check() {
  local folder=$1 forbidden=$2 found
  found=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($forbidden)/" "$folder" \
    --include='*.h' --include='*.cpp' "${@:3}")
  if [ -n "$found" ]; then
    echo "$folder/ includes what it must not ($forbidden):"
    echo "$found"
    failed=1
  fi
}

# The old machine's services know nothing above them, nor any platform.
check services 'host|platform|datafiles|game|frontend|web|export'
# The platforms know the services only: neither the host nor a program.
check platform 'host|datafiles|game|frontend|web|export'
check datafiles 'host|platform|game|frontend|web|export'
# The programs, apart from their entry points, know neither host nor platform.
check game 'host|platform|frontend|web|export' --exclude=main.cpp
check frontend 'host|platform|game|web|export' --exclude=main.cpp
# The host runs the programs; the page's entry point and the exporter run the host.
check host 'web|export'

[ "$failed" = 0 ] && echo "every include points down"
exit "$failed"
