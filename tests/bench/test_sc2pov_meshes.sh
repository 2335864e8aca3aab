#!/usr/bin/env bash
# lab-sc2pov gives POV-Ray each mesh file once, as a declared mesh2 with the
# normals the lab shades with and the file's texture coordinates, and places it
# once per object: three objects over two files make two declarations and three
# instances, each with its own matrix.
#   test_sc2pov_meshes.sh LAB_SC2POV
set -euo pipefail
sc2pov=$1
work=$(mktemp -d /tmp/lab-sc2pov.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work"
# A tetrahedron with texture coordinates, and a quad fanned into two triangles.
printf 'v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nvt 0 0\nvt 1 0\nvt 0 1\nvt 1 1\n' >tetra.obj
printf 'f 1/1 3/3 2/2\nf 1/1 2/2 4/4\nf 1/1 4/4 3/3\nf 2/2 3/3 4/4\n' >>tetra.obj
printf 'v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1 4//1\n' >quad.obj
cat >scene.sc <<'SC'
camera [ eye 0 0 5 focus 0 0 0 up 0 1 0 angle 45 ]
mastersubgraph tetra [ trans [ object mesh [ file tetra.obj diffuse 1 0 0 ] ] ]
mastersubgraph root [
  trans [ translate 2 0 0 subgraph tetra ]
  trans [ translate -2 0 0 subgraph tetra ]
  trans [ scale 3 3 3 object mesh [ file quad.obj diffuse 0 0 1 ] ]
]
SC
"$sc2pov" scene.sc 64 48 >scene.pov || fail "lab-sc2pov refused the scene"
count() { grep -c -- "$1" scene.pov || true; }
[ "$(count '^#declare LabMesh[0-9]* = mesh2 {$')" = 2 ] || fail "not one mesh2 per file"
[ "$(count '^object { LabMesh0$')" = 2 ] || fail "the tetrahedron is not placed twice"
[ "$(count '^object { LabMesh1$')" = 1 ] || fail "the quad is not placed once"
[ "$(count 'vertex_vectors { 4,$')" = 2 ] || fail "vertex counts"
[ "$(count 'normal_vectors { 4,$')" = 2 ] || fail "normals: averaged for the tetrahedron, the file's for the quad"
[ "$(count 'uv_vectors { 4,$')" = 1 ] || fail "texture coordinates only where the file has them"
# The quad's normals are the file's, one per vertex.
quad_normals=$(awk '/^#declare LabMesh1/ { m = 1 } m && /normal_vectors/ { n = 1; next } n && /}/ { exit } n' scene.pov)
[ "$(grep -c '<0, 0, 1>' <<<"$quad_normals")" = 4 ] || fail "the quad's normals: $quad_normals"
grep -q 'face_indices { 4,$' scene.pov || fail "the tetrahedron's faces"
grep -q 'face_indices { 2,$' scene.pov || fail "the quad's two triangles"
# The two copies differ only in their matrices' translation, the quad carries its scale.
grep -A1 '^object { LabMesh0$' scene.pov | grep -q 'matrix <1, 0, 0,  0, 1, 0,  0, 0, 1,  2, 0, 0>' ||
  fail "first copy's placement"
grep -A1 '^object { LabMesh0$' scene.pov | grep -q 'matrix <1, 0, 0,  0, 1, 0,  0, 0, 1,  -2, 0, 0>' ||
  fail "second copy's placement"
grep -A1 '^object { LabMesh1$' scene.pov | grep -q 'matrix <3, 0, 0,  0, 3, 0,  0, 0, 3,  0, 0, 0>' ||
  fail "the quad's placement"
echo PASS
