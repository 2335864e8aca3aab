#!/usr/bin/env bash
# Optional, not part of the test command: exercises slurm-render.sh on a real
# Slurm. With SLURM_CONF set (or a cluster configured in /etc/slurm) it submits
# there; otherwise, where slurm-wlm and munge are installed, it starts a
# throwaway one-node cluster of its own (run as root; private ports, socket
# and state folder, stopped again at the end). It renders a small ray trace
# and a seeded path trace as bands and compares the merged pictures with
# single runs. Run from anywhere after building build/lab-render.
# Its functions are called through wait_for and trap:
# shellcheck disable=SC2317
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
lab_render=$repo/build/lab-render
[ -x "$lab_render" ] || { echo "build lab-render first" >&2; exit 2; }
command -v sbatch >/dev/null || { echo "sbatch missing: install slurm-wlm" >&2; exit 2; }

work=$(mktemp -d /tmp/lab-slurm.XXXXXX)
pids=()
# Running, as opposed to gone or a zombie.
running() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null || true)
  [ -n "$state" ] && [ "${state#Z}" = "$state" ]
}
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  # The daemons write their state as they stop.
  for pid in "${pids[@]}"; do wait_for 20 eval "! running $pid" || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Waits up to SECONDS for a command to succeed.
wait_for() {
  local seconds=$1 i
  shift
  for ((i = 0; i < seconds * 5; i++)); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

start_cluster() {
  local host conf=$work/slurm.conf
  host=$(hostname -s)
  mkdir -p "$work/state" "$work/spool" "$work/munge"
  chmod 700 "$work/munge"
  dd if=/dev/urandom of="$work/munge/munge.key" bs=1024 count=1 status=none
  chmod 400 "$work/munge/munge.key"
  munged --force --socket="$work/munge/socket" --key-file="$work/munge/munge.key" \
    --pid-file="$work/munge/pid" --log-file="$work/munge/log" --seed-file="$work/munge/seed"
  wait_for 10 test -S "$work/munge/socket" || { echo "munged did not start" >&2; exit 1; }
  pids+=("$(cat "$work/munge/pid")")
  cat >"$conf" <<CONF
ClusterName=labtry
SlurmctldHost=$host
SlurmUser=root
SlurmdUser=root
SlurmctldPort=16917
SlurmdPort=16918
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$work/munge/socket
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
ReturnToService=2
NodeName=$host CPUs=$(nproc) State=UNKNOWN
PartitionName=try Nodes=ALL Default=YES MaxTime=INFINITE State=UP
CONF
  export SLURM_CONF=$conf
  slurmctld -f "$conf" -i
  wait_for 20 test -s "$work/slurmctld.pid" || { cat "$work/slurmctld.log" >&2; exit 1; }
  pids+=("$(cat "$work/slurmctld.pid")")
  slurmd -f "$conf"
  wait_for 20 test -s "$work/slurmd.pid" || { cat "$work/slurmd.log" >&2; exit 1; }
  pids+=("$(cat "$work/slurmd.pid")")
  node_idle() { sinfo -h -o %t 2>/dev/null | grep -q idle; }
  wait_for 60 node_idle || { echo "the node did not come up" >&2; sinfo >&2; cat "$work/slurmctld.log" >&2; exit 1; }
}

if [ -z "${SLURM_CONF:-}" ] && ! sinfo -h >/dev/null 2>&1; then
  command -v munged >/dev/null || { echo "munged missing: install munge" >&2; exit 2; }
  start_cluster
fi

cd "$repo/build"  # scenes' texture paths are relative to it
failed=0
check() {  # NAME SCENE OUT lab-render options...
  local name=$1 scene=$2 out=$work/$3 line merge
  shift 3
  line=$(LAB_RENDER=$lab_render "$repo/tools/cluster/slurm-render.sh" "$scene" "$out" 3 "$@")
  echo "$line"
  merge=$(sed -n 's/.*merge: job \([0-9]*\).*/\1/p' <<<"$line")
  merge_done() { [ -z "$(squeue -h -j "$merge" 2>/dev/null)" ]; }
  if ! wait_for 300 merge_done || [ ! -f "$out" ]; then
    echo "FAIL: $name: no merged picture"; cat "$out.parts"/*.log; failed=1; return
  fi
  "$lab_render" "$scene" -o "$work/single-$name.png" "$@" >/dev/null
  if cmp "$out" "$work/single-$name.png"; then echo "ok: $name"; else echo "FAIL: $name differs"; failed=1; fi
}
check ray "$repo/data/scenes/glass.sc" ray.png --size 120x90
check path "$repo/data/scenes/room.sc" path.png --type path --size 64x48 --samples 4 --seed 3
exit $failed
