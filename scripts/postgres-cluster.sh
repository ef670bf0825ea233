#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the tests, the benches and the many-process demo: made
# with initdb in a temporary folder, run by pg_ctl as an unprivileged user (PostgreSQL refuses
# to run as root; as root this script uses "nobody"), listening on a free loopback port only,
# with a random password. Its state folder then holds:
#   url          postgresql:// address of the database "brainvale" over TCP (password included)
#   socket_url   the same over the cluster's Unix socket (in its folder)
#   port, data   the port, and the cluster's folder
# When the cluster cannot start, `start` still exits 0 and writes the reason to "unavailable",
# so the tests that need it can say why they skip (and fail where skipping is not allowed).
#   scripts/postgres-cluster.sh start STATE_DIR [MAX_CONNECTIONS]
#   scripts/postgres-cluster.sh stop STATE_DIR
set -uo pipefail
command=${1:?usage: postgres-cluster.sh start|stop STATE_DIR}
state=${2:?usage: postgres-cluster.sh start|stop STATE_DIR}
max_connections=${3:-300}

bin_dir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
as_owner=()
if [ "$(id -u)" -eq 0 ]; then as_owner=(runuser -u nobody --); fi

unavailable() {
  echo "$1" >"$state/unavailable"
  echo "postgres-cluster: $1" >&2
  exit 0
}

stop_cluster() {
  [ -f "$state/data" ] || return 0
  local data
  data=$(cat "$state/data")
  if [ -d "$data" ]; then
    "${as_owner[@]}" "$bin_dir/pg_ctl" -D "$data/cluster" -m fast -w stop >/dev/null 2>&1
    rm -rf "$data"
  fi
  rm -f "$state/data" "$state/url" "$state/socket_url" "$state/port"
}

case "$command" in
  stop)
    stop_cluster
    exit 0
    ;;
  start) ;;
  *)
    echo "usage: postgres-cluster.sh start|stop STATE_DIR" >&2
    exit 2
    ;;
esac

mkdir -p "$state"
stop_cluster
rm -f "$state/unavailable"
[ -n "$bin_dir" ] && [ -x "$bin_dir/initdb" ] || unavailable "PostgreSQL's server programs are not installed (Debian package postgresql)"
data=$(mktemp -d "${TMPDIR:-/tmp}/bv-postgres-XXXXXX")
echo "$data" >"$state/data"
password=$(head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n')
printf '%s\n' "$password" >"$data/.pw"
if [ "$(id -u)" -eq 0 ]; then chown -R nobody "$data" || unavailable "cannot hand $data to the user nobody"; fi
chmod 711 "$data"  # others reach the socket in it, nothing else
"${as_owner[@]}" "$bin_dir/initdb" -D "$data/cluster" -U brainvale --auth=scram-sha-256 --pwfile="$data/.pw" \
  -E UTF8 --locale=C.UTF-8 >"$data/initdb.log" 2>&1 || unavailable "initdb failed: $(tail -3 "$data/initdb.log" | tr '\n' ' ')"
rm -f "$data/.pw"
for attempt in 1 2 3 4 5; do
  port=$((20000 + RANDOM % 40000))
  "${as_owner[@]}" "$bin_dir/pg_ctl" -D "$data/cluster" -l "$data/server.log" -w -t 30 \
    -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$data -c max_connections=$max_connections" \
    start >/dev/null 2>&1 && break
  port=
done
[ -n "$port" ] || unavailable "pg_ctl could not start the cluster: $(tail -3 "$data/server.log" 2>/dev/null | tr '\n' ' ')"

PGPASSWORD=$password "$bin_dir/psql" -h 127.0.0.1 -p "$port" -U brainvale -d postgres -qAt \
  -c "CREATE DATABASE brainvale" >/dev/null 2>&1 || unavailable "cannot create the database brainvale"
echo "postgresql://brainvale:$password@127.0.0.1:$port/brainvale" >"$state/url"
echo "postgresql://brainvale:$password@/brainvale?host=$data&port=$port" >"$state/socket_url"
echo "$port" >"$state/port"
echo "postgres-cluster: PostgreSQL $("$bin_dir/postgres" --version | sed "s/^postgres (PostgreSQL) //") on 127.0.0.1:$port, data in $data"
