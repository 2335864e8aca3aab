#!/usr/bin/env bash
# Submits one picture to Slurm as a job array of N bands and a merge job that
# starts once every band has succeeded.
#
#   slurm-render.sh SCENE OUT N [lab-render options]
#
# Run it in the folder the scene's paths are relative to (jobs start in the
# submission folder). The parts and the jobs' logs go to OUT.parts/.
# LAB_RENDER      the lab-render to run (default: lab-render on the PATH)
# CPUS_PER_BAND   cores for each band (default 1); each band uses them all
# Other sbatch settings (partition, time limit, account) come from sbatch's
# own SBATCH_* environment variables, e.g. SBATCH_PARTITION=short.
set -euo pipefail

if [ $# -lt 3 ]; then
  sed -n '2,12s/^# \{0,1\}//p' "$0" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
lab_render=${LAB_RENDER:-lab-render}
cpus=${CPUS_PER_BAND:-1}
scene=$1 out=$2 bands=$3
shift 3
case $bands in '' | *[!0-9]* | 0) echo "slurm-render.sh: N must be a number from 1" >&2; exit 2 ;; esac

parts=$out.parts
mkdir -p "$parts"
# --parsable prints "jobid" or "jobid;cluster".
array=$(sbatch --parsable --array="0-$((bands - 1))" --cpus-per-task="$cpus" --job-name=lab-render-band \
  --output="$parts/band-%a.log" "$here/slurm-band.sbatch" "$lab_render" "$scene" "$parts" "$bands" "$@")
array=${array%%;*}

merge_command="$(printf '%q ' "$lab_render" merge)$(printf '%q' "$parts")/part-*.ppm -o $(printf '%q' "$out")"
merge=$(sbatch --parsable --dependency="afterok:$array" --kill-on-invalid-dep=yes --job-name=lab-render-merge \
  --output="$parts/merge.log" --wrap="$merge_command")
merge=${merge%%;*}
echo "bands: job array $array (0-$((bands - 1))), merge: job $merge, parts and logs in $parts/"
