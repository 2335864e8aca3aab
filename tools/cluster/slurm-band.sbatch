#!/usr/bin/env bash
# One band of a picture, run as a task of the job array slurm-render.sh submits:
#   slurm-band.sbatch LAB_RENDER SCENE PARTS_DIR N [lab-render options]
# Band K is the task's array index, written to PARTS_DIR/part-K.ppm.
set -euo pipefail
lab_render=$1 scene=$2 parts=$3 bands=$4
shift 4
band=${SLURM_ARRAY_TASK_ID:?run as a task of a Slurm job array}
# As many threads as cores given to the task, not as the node has.
exec "$lab_render" "$scene" -o "$parts/part-$band.ppm" --tile "$band/$bands" \
  --threads "${SLURM_CPUS_PER_TASK:-1}" "$@"
