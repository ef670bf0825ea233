#!/usr/bin/env bash
# Installs the Debian packages the project needs, then the pinned npm packages of the content
# build (scripts/content/install.sh). Idempotent: quiet and quick when all are present; when
# packages are missing, apt's own lines show its progress (a fresh machine takes minutes).
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libpng-dev libjpeg62-turbo-dev libx11-dev libasound2-dev
  libcurl4-openssl-dev nlohmann-json3-dev libsimdjson-dev libcpp-httplib-dev libsqlite3-dev libboost-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool wrk ninja-build xdg-utils
  locales clang libclang-rt-dev
  scowl wordnet-base iso-codes librsvg2-bin
  libpq-dev libssl-dev postgresql nginx sqlite3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing ${#missing[@]} Debian packages: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  # PostgreSQL and nginx are for the tests and the many-process setup, which start their own
  # throw-away servers: the packages must neither make a cluster of their own nor start daemons.
  "${sudo_cmd[@]}" mkdir -p /etc/postgresql-common
  [ -f /etc/postgresql-common/createcluster.conf ] ||
    echo "create_main_cluster = false" | "${sudo_cmd[@]}" tee /etc/postgresql-common/createcluster.conf >/dev/null
  no_daemons=0
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\nexit 101\n' | "${sudo_cmd[@]}" tee /usr/sbin/policy-rc.d >/dev/null
    "${sudo_cmd[@]}" chmod +x /usr/sbin/policy-rc.d
    no_daemons=1
  fi
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends \
    -o Dpkg::Options::=--force-confold "${missing[@]}"
  if [ "$no_daemons" = 1 ]; then "${sudo_cmd[@]}" rm -f /usr/sbin/policy-rc.d; fi
fi
# The pinned npm packages the content build and linter read (tools/content/package-lock.json).
bash "$(dirname "$0")/content/install.sh"
