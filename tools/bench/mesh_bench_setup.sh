# Sourced by the mesh benchmarks against POV-Ray: builds lab-render and lab-sc2pov,
# then writes the generated rock70k.ply and the scenes of make_mesh_scenes.py into
# a scratch folder removed on exit. Sets repo, lab_render, sc2pov, work, w and h.
#   source tools/bench/mesh_bench_setup.sh SIZE PREFIX
command -v povray >/dev/null || { echo "POV-Ray is needed: apt-get install povray" >&2; exit 2; }
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
repo=$(pwd)
build_dir=${BUILD_DIR:-build}
w=${1%x*}
h=${1#*x}
cmake --build "$build_dir" -j "$(nproc)" --target lab-render lab-sc2pov >/dev/null
lab_render=$repo/$build_dir/lab-render
sc2pov=$repo/$build_dir/lab-sc2pov
work=$(mktemp -d "/tmp/$2.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 tools/generate/make_meshes.py --bench "$work/meshes"
cp "$work/meshes/rock70k.ply" "$work/"
python3 tools/bench/make_mesh_scenes.py "$work" rock70k.ply
