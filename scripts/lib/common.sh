# Shared by the scripts: paths, package set-up, the display and the Wine prefix.
# shellcheck shell=bash
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=${QUORVANE_BUILD:-$ROOT/build}
JOBS=$(nproc)

PACKAGES=(cmake make g++ g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64
          xvfb xauth x11-utils imagemagick googletest libgtest-dev socat python3)

# Installs what is missing (needs root, as on CI and the team's machines).
ensure_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  # With recommends: Wine's fonts and X libraries are recommends, and the window needs them.
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}

# Quiet Wine, no Mono or Gecko installer dialogs, a prefix of our own.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
export WINEPREFIX=${WINEPREFIX:-$BUILD/wineprefix}

# Starts Xvfb on a free display unless one is set (or when forced with $1 = xvfb).
ensure_display() {
  if [ -n "${DISPLAY:-}" ] && [ "${1:-}" != xvfb ]; then return 0; fi
  local n=90
  while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
  Xvfb :$n -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
  export DISPLAY=:$n
  for _ in $(seq 100); do [ -e /tmp/.X11-unix/X$n ] && return 0; sleep 0.1; done
  echo "Xvfb did not start" >&2
  return 1
}

# Creates the prefix once, then keeps one wineserver running so that each Wine
# process starts in milliseconds.
ensure_wine() {
  mkdir -p "$WINEPREFIX"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
  fi
  wineserver -p >/dev/null 2>&1 || true
  wine cmd /c exit >/dev/null 2>&1 || true
}

configure_and_build() {  # dir, cmake args...
  local dir=$1
  shift
  cmake -S "$ROOT" -B "$dir" -G "Unix Makefiles" "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS" 2>&1 | grep -E 'warning|error|Error' || true
  cmake --build "$dir" -j "$JOBS" >/dev/null
}

build_windows() {
  configure_and_build "$BUILD/win" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake"
}
