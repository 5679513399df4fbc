#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the screenshot need.
# Idempotent: does nothing (and touches no network) when everything is there.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-image-formats-plugins libgl-dev
  qt6-tools-dev qt6-documentation-tools libqt6sql6-sqlite
  libgif-dev libpng-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libxcb1-dev
  xvfb xauth imagemagick x11-utils openbox xdotool
  clang libclang-rt-dev
  chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

# Another package manager may hold apt's or dpkg's lock (an unattended upgrade, another
# build): wait for it instead of failing at once, up to ten minutes in all.
lock_wait=600
apt_get() {
  local deadline=$((SECONDS + lock_wait)) log
  log=$(mktemp)
  while true; do
    if $sudo apt-get -o DPkg::Lock::Timeout="$lock_wait" "$@" 2>"$log"; then
      cat "$log" >&2
      rm -f "$log"
      return 0
    fi
    cat "$log" >&2
    if ! grep -qiE 'could not get lock|unable to lock|is another process using it' "$log" ||
       [ $SECONDS -ge $deadline ]; then
      rm -f "$log"
      return 1
    fi
    echo "Waiting for another package manager to finish..." >&2
    sleep 5
  done
}

apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
