# Sourced by the service benches: the servers on cores 0 and 1, the load generator on the
# others, when the machine has 4 cores or more. Sets the arrays server_pin and load_pin (a
# taskset prefix, or empty) and the text placement.
cores=$(nproc)
if [ "$cores" -ge 4 ]; then
  server_pin=(taskset -c 0,1)
  load_pin=(taskset -c "2-$((cores - 1))")
  placement="servers on cores 0,1, load generator on cores 2-$((cores - 1))"
else
  server_pin=()
  load_pin=()
  placement="only $cores cores: servers and load generator share them (no taskset), so the numbers are lower than a pinned run"
fi
