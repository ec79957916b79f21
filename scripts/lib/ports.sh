# Free TCP ports on 127.0.0.1 for our private servers (sourced by scripts/ and bench/ scripts).
# Ports are picked below the kernel's ephemeral range: a port inside it can be taken at any moment by
# the local end of an outgoing connection or by a listener bound to port 0, and a cluster node that
# restarts must listen again on the same incremental and full transfer ports, or it aborts its join.

# The first port of the ephemeral range (32768 when the kernel does not say).
ephemeral_low() {
  local low
  read -r low _ </proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || low=32768
  [[ "$low" =~ ^[0-9]+$ ]] || low=32768
  echo "$low"
}

port_taken() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# free_port: one free port for a single server.
free_port() {
  local top p
  top=$(($(ephemeral_low) - 1)); [ "$top" -gt 31999 ] && top=31999
  [ "$top" -gt 20100 ] || top=40000   # a kernel with a low ephemeral range: nothing to keep clear of
  for p in $(shuf -i "20000-$top" -n 50); do
    port_taken "$p" || { echo "$p"; return 0; }
  done
  return 1
}

# free_cluster_base [N]: a base port whose node ports (base+1..base+4N; see scripts/cluster) are
# all free.
free_cluster_base() {
  local n=${1:-3} top b p
  top=$(($(ephemeral_low) - 4 * n - 1)); [ "$top" -gt 19000 ] && top=19000
  [ "$top" -gt 10100 ] || top=59000
  for b in $(shuf -i "10000-$top" -n 40); do
    for ((p = b + 1; p <= b + 4 * n; p++)); do
      port_taken "$p" && continue 2
    done
    echo "$b"; return 0
  done
  return 1
}
