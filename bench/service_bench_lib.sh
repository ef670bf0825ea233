# Shell functions shared by the service benches (run-service-load.sh, run-service-scale.sh).
# Source it after setting `work` (a scratch folder) and `pids=()`; `cleanup` stops what was
# started and removes the folder.

# Starts a server that prints "Listening : URL" (held to the cores of PIN, an array) and sets
# server_url and server_pid. Not in a subshell, so the clean-up sees its pid.
#   start_server NAME COMMAND...
start_server() {
  local name=$1
  shift
  "${PIN[@]}" "$@" >"$work/$name.out" 2>"$work/$name.err" &
  server_pid=$!
  pids+=("$server_pid")
  server_url=
  for _ in $(seq 100); do
    server_url=$(sed -n 's/^Listening : //p' "$work/$name.out")
    [ -n "$server_url" ] && return
    sleep 0.1
  done
  echo "$name did not start:" >&2
  cat "$work/$name.err" >&2
  exit 1
}

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# nginx from Debian answering every request with the same JSON body of BYTES bytes, with the
# service's keep-alive, 2 worker processes, on the cores of PIN; sets nginx_url and nginx_pid.
#   start_fixed_nginx BYTES
start_fixed_nginx() {
  local bytes=$1 port body program
  program=$(command -v nginx || echo /usr/sbin/nginx)
  port=$(free_port)
  mkdir -p "$work/nginx"
  body=$(printf '{"success":1,"message":"%s"}' "$(head -c $((bytes - 26)) /dev/zero | tr '\0' x)")
  cat >"$work/nginx/nginx.conf" <<CONF
worker_processes 2;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 8192; }
http {
  access_log off;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  tcp_nodelay on;
  keepalive_requests 10000;
  keepalive_timeout 2s;
  server {
    listen 127.0.0.1:$port;
    location / {
      default_type application/json;
      return 200 '$body';
    }
  }
}
CONF
  "${PIN[@]}" "$program" -p "$work/nginx" -c "$work/nginx/nginx.conf" -g 'daemon off;' \
    >"$work/nginx.out" 2>"$work/nginx.err" &
  nginx_pid=$!
  pids+=("$nginx_pid")
  sleep 0.5
  nginx_url="http://127.0.0.1:$port"
  nginx_version=$("$program" -v 2>&1 | sed 's/.*: //')
}

# Settings under which the bench's plays may be completed back to back, and accounts made
# without limit (keys a service that does not know them ignores).
unbounded_settings() {
  printf '"service.min_seconds_per_question": 0, "service.completion_burst": 0, "service.account_limit": 0'
}

cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
