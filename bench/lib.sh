# Shared start of the benchmarks' private database servers; sourced by bench/*/run from the repository
# root after BUILD_DIR is set. Everything started here is stopped, and its folder removed, on exit.
. scripts/lib/ports.sh

BENCH_STOPS=()
bench_stop_all() {
  local i
  for ((i = ${#BENCH_STOPS[@]} - 1; i >= 0; i--)); do eval "${BENCH_STOPS[i]}" >/dev/null 2>&1; done
}
trap bench_stop_all EXIT

# bench_db NAME: a private MariaDB in a new folder /tmp/NAME.*; sets dir and port and exports what the
# benchmark programs read (the test database variables, the source and program folders).
bench_db() {
  port=$(free_port) || { echo "bench: no free port" >&2; exit 1; }
  dir=$(mktemp -d "/tmp/$1.XXXXXX")
  export SUITE_DB_PASSWORD=$1
  BENCH_STOPS+=("rm -rf '$dir'" "scripts/db stop '$dir'")
  scripts/db start "$dir" "$port" >/dev/null || exit 1
  export WARDEN_TEST_DB_HOST=127.0.0.1 WARDEN_TEST_DB_PORT=$port WARDEN_TEST_DB_USER=root
  export WARDEN_TEST_DB_PASSWORD=$SUITE_DB_PASSWORD SUITE_SOURCE_DIR=$PWD SUITE_BIN_DIR=$PWD/$BUILD_DIR/bin
  echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) CPUs"
}

# bench_cluster: a private 3-node cluster in dir/cluster (after bench_db); exports the cluster test variables.
bench_cluster() {
  local base
  base=$(free_cluster_base 3) || { echo "bench: no free ports for the cluster" >&2; exit 1; }
  BENCH_STOPS+=("scripts/cluster stop '$dir/cluster'")
  scripts/cluster start "$dir/cluster" "$base" 3 || exit 1
  export WARDEN_TEST_CLUSTER_HOSTS="127.0.0.1:$((base + 1)),127.0.0.1:$((base + 2)),127.0.0.1:$((base + 3))"
  export WARDEN_TEST_CLUSTER_DIR=$dir/cluster WARDEN_TEST_CLUSTER_BASE=$base
  export WARDEN_TEST_CLUSTER_SCRIPT=$PWD/scripts/cluster
}
