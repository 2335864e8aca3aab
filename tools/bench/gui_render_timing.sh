#!/usr/bin/env bash
# Times the Rendering mode itself: the real graphics-lab under a private Xvfb,
# driven like the end-to-end tests, path traces a sample scene (default room.sc
# at 256 x 256, 128 samples) with the worker count limited through
# LAB_RENDER_THREADS, once per count given, and prints the wall-clock seconds
# from pressing "Start rendering" to the Status reading "Ending rendering"
# (polled every 0.1 s or so), the seconds until the first pass's whole picture
# is shown (the Status first reading "Rendering: "), the speed-up over the first count, and the
# program's CPU seconds over that wall time: the cores it kept busy (on a shared
# machine the workers get fewer cores than they ask for, and this shows it).
#
#   tools/bench/gui_render_timing.sh [THREADS ...]      default: 1 and every core
#
# BUILD_DIR (default build) holds graphics-lab; SCENE and SIZE choose the render.
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$(pwd)
build_dir=${BUILD_DIR:-build}
scene=${SCENE:-room}
size=${SIZE:-256}
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1 "$(nproc)")
app=$repo/$build_dir/graphics-lab
[ -x "$app" ] || { echo "no program at $app: build it first" >&2; exit 1; }

# One timed render in a fresh program: THREADS → "seconds cores-busy first-pass" on stdout.
time_render() {
  (
    export LAB_RENDER_THREADS=$1
    source "$repo/tests/e2e/lib.sh"
    source "$repo/tests/e2e/rendering_lib.sh"
    E2E_OUT=$(mktemp -d /tmp/lab-gui-bench.XXXXXX)
    e2e_start "$app" >/dev/null
    # The chooser offers the sample quillon.sc: the chosen scene is copied there.
    cp "$DATA_DIR/scenes/$scene.sc" "$DATA_DIR/scenes/quillon.sc"
    lab Rendering
    load_scene
    wait_status "Scene file: \"$DATA_DIR/scenes/quillon.sc\" loaded succesfully." 30
    choose_type 2
    set_size "$size"
    cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$APP_PID/stat"; }
    ticks=$(cpu_ticks)
    start=$(date +%s.%N)
    start_button
    wait_status_matching '^Rendering: ' 3600
    shown=$(date +%s.%N)
    wait_status "Ending rendering$(seed_note 1)" 3600
    end=$(date +%s.%N)
    ticks=$(($(cpu_ticks) - ticks))
    rm -rf "$E2E_OUT"
    awk "BEGIN { w = $end - $start; printf \"%.2f %.2f %.2f\\n\", w, $ticks / $(getconf CLK_TCK) / w, $shown - $start }"
  )
}

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Rendering mode, path trace of $scene.sc at ${size}x$size, 128 samples"
printf '%8s %10s %9s %11s %11s\n' threads seconds speed-up cores-busy first-pass
first=""
for threads in "${counts[@]}"; do
  read -r seconds busy shown < <(time_render "$threads")
  [ -n "$first" ] || first=$seconds
  printf '%8s %10s %8.2fx %11s %11s\n' "$threads" "$seconds" "$(awk "BEGIN { print $first / $seconds }")" "$busy" "$shown"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
