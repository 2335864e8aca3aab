#!/usr/bin/env bash
# Ray traces 64 instances of one 71,148-triangle mesh (rock70k.ply from
# tools/generate/make_meshes.py --bench, placed by one subgraph 64 times: rocks.sc from
# tools/bench/make_mesh_scenes.py) on ONE thread with lab-render and with
# POV-Ray 3.7, given the same scene through lab-sc2pov (one declared mesh2,
# 64 instances of it), same size, no anti-aliasing.
#
#   tools/bench/mesh_pov_bench.sh [SIZE]   default 1024x1024
#
# A time is the whole run (load, build, trace, write a PNG), the median of
# REPEATS runs (default 5) taken alternately, so load from other work on a
# shared machine falls on both alike. Beside it: each program's processor time
# (user and system, all threads: the lab builds the mesh's tree on several, so
# this keeps the one-thread comparison honest) and lab-render's own tracing
# time (loading and writing left out). The load average is printed before and
# after. BUILD_DIR (default build) is where lab-render is built.
set -euo pipefail
repeats=${REPEATS:-5}
source "$(dirname "$0")/mesh_bench_setup.sh" "${1:-1024x1024}" lab-meshbench
cd "$work"
"$sc2pov" rocks.sc "$w" "$h" >rocks.pov

calc() { awk "BEGIN { print ($1) }"; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# timed WALL CPU COMMAND...: appends the run's wall seconds to the array WALL and its
# processor seconds (user and system, every thread) to CPU; output kept in ./last.
timed() {
  local -n wall_into=$1 cpu_into=$2
  shift 2
  local TIMEFORMAT='%R %U %S' spent
  spent=$({ time "$@" >last 2>&1; } 2>&1) || { echo "failed: $*" >&2; cat last >&2; exit 1; }
  read -r real user sys <<<"$spent"
  wall_into+=("$real")
  cpu_into+=("$(calc "$user + $sys")")
}

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "POV-Ray: $(povray --version 2>&1 | grep -m1 'POV-Ray' || true)"
echo "scene: rocks.sc, 64 instances of rock70k.ply (71,148 triangles), ${w}x${h}, one thread, $repeats runs each"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
lab=() pov=() labcpu=() povcpu=() traced=()
for ((r = 0; r < repeats; ++r)); do
  timed lab labcpu "$lab_render" rocks.sc -o lab.png --type ray --threads 1 --size "${w}x${h}"
  traced+=("$(sed -n 's/.*, \([0-9.]*\) s, .*/\1/p' last)")
  timed pov povcpu povray -D -V -GA -A +WT1 +W"$w" +H"$h" +Irocks.pov +Opov.png
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
lab_m=$(median "${lab[@]}") pov_m=$(median "${pov[@]}") traced_m=$(median "${traced[@]}")
labcpu_m=$(median "${labcpu[@]}") povcpu_m=$(median "${povcpu[@]}")
printf '%-10s %10s %12s %12s\n' program "whole s" "processor s" "tracing s"
printf '%-10s %10.2f %12.2f %12.2f\n' lab-render "$lab_m" "$labcpu_m" "$traced_m"
printf '%-10s %10.2f %12.2f %12s\n' POV-Ray "$pov_m" "$povcpu_m" -
printf 'lab / POV-Ray: whole runs %.3f, processor time %.3f  (goal: at most 0.5)\n' \
  "$(calc "$lab_m / $pov_m")" "$(calc "$labcpu_m / $povcpu_m")"
echo "lab runs: ${lab[*]}"
echo "POV runs: ${pov[*]}"
