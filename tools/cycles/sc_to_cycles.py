"""Renders a lab scene with Blender's Cycles, for comparison with the
physical path tracer (`lab-render --type physical`).

  blender -b --factory-startup --python tools/cycles/sc_to_cycles.py -- \
      SCENE.json|SCENE.sc OUT.pfm [--size W H] [--samples N] [--time-limit S]
      [--threads T] [--seed N] [--max-depth N]

The scene is read as the lab's own parser flattened it: SCENE.json is what
`lab-render flatten SCENE.sc` writes (docs/lab-render.md describes the form);
given SCENE.sc, the converter runs that command itself, with the lab-render
named by LAB_RENDER, else the repository's build/lab-render, else the one on
the PATH (from the current folder, which the scene's file names are relative
to).

Writes OUT.pfm, the linear radiance as a portable float map (rows bottom to
top, as lab-render writes them), and prints one line:
  cycles: N samples in S s (R samples/s)

What is converted, and how (the lab's conventions, matched exactly):
  camera      eye, look, up, angle: the lab's angle spans the centres of
              the top and bottom pixels, so the frame is widened by h/(h-1);
              no clipping (the physical tracer has none).
  shapes      cube, sphere, cylinder, cone, baked into world-space meshes
              (curved surfaces finely tessellated and smooth shaded, caps
              flat), faces wound outwards so glass knows inside from out.
  materials   diffuse -> Diffuse BSDF (Lambert), reflect -> sharp Glossy,
              transparent + ior -> sharp Glass, emit -> Emission of strength 1
              (the lab's emit is radiance), summed with Add shaders; where a
              channel's diffuse + specular + reflect + transparent exceed 1,
              every weight of that channel is divided by the sum, as the lab
              does.
  background  a uniform world of that colour.
  render      CPU, Box pixel filter of width 1 (the lab jitters uniformly in
              the pixel), no denoising, no adaptive sampling, no clamping, no
              light threshold, caustics on, glossy filter off, every bounce
              limit = max depth - 1 (Cycles' bounces count after the first
              scattering event; the lab's depth counts that one too),
              Standard view transform, exposure 0.
Not converted (a warning names them): specular/shine (the lab's normalised
Phong lobe has no counterpart), textures, meshes and the cow, lamps (the lab's
attenuation function has no counterpart).
"""
import json
import math
import os
import re
import struct
import subprocess
import sys
import tempfile
import time

# ---------------------------------------------------------------- the flattened scene


def normalised(v):
    length = math.sqrt(sum(c * c for c in v))
    return [c / length for c in v] if length > 0 else list(v)


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


class Material:
    def __init__(self, fields, texture):
        self.diffuse = fields["diffuse"]
        self.specular = fields["specular"]
        self.reflect = fields["reflect"]
        self.transparent = fields["transparent"]
        self.emit = fields["emit"]
        self.shine = fields["shine"]
        self.ior = fields["ior"]
        self.texture = (texture["file"] or "a picture inside a glTF file") if texture else None


class Scene:
    """The camera, background, lamp count and flattened objects (world matrix, shape, material)."""

    def __init__(self, flat):
        if flat.get("format") != "lab-render flat scene" or flat.get("version") != 1:
            raise SystemExit("sc_to_cycles: not a flattened scene of lab-render (version 1)")
        camera = flat["camera"]
        self.eye = camera["eye"]
        self.look = camera["look"]
        self.up = camera["up"]
        self.angle = camera["angle"]
        self.background = flat["background"]
        self.lights = len(flat["lights"])
        self.objects = [(o["matrix"], o["shape"], Material(o["material"], o["texture"])) for o in flat["objects"]]
        self.warnings = set()


def lab_render():
    if os.environ.get("LAB_RENDER"):
        return os.environ["LAB_RENDER"]
    built = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "build", "lab-render")
    return built if os.access(built, os.X_OK) else "lab-render"


def read_scene(path):
    """A flattened scene from its JSON file, or from lab-render's parser for a scene file."""
    if path.endswith(".json"):
        with open(path, encoding="utf-8") as f:
            return Scene(json.load(f))
    done = subprocess.run([lab_render(), "flatten", path], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          check=False)
    if done.returncode != 0:
        raise SystemExit("sc_to_cycles: lab-render flatten %s failed:\n%s" % (path, done.stderr.decode(errors="replace")))
    return Scene(json.loads(done.stdout.decode("utf-8")))


# ---------------------------------------------------------------- shapes (object space, unit size)

SEGMENTS = 256  # around curved shapes; rings of a sphere are half that


def sphere_mesh():
    verts, faces = [], []
    rings = SEGMENTS // 2
    for i in range(1, rings):
        theta = math.pi * i / rings
        for j in range(SEGMENTS):
            phi = 2 * math.pi * j / SEGMENTS
            verts.append((0.5 * math.sin(theta) * math.cos(phi), 0.5 * math.cos(theta),
                          -0.5 * math.sin(theta) * math.sin(phi)))
    top, bottom = len(verts), len(verts) + 1
    verts += [(0, 0.5, 0), (0, -0.5, 0)]
    for j in range(SEGMENTS):
        k = (j + 1) % SEGMENTS
        faces.append((top, j, k))
        for i in range(rings - 2):
            a, b = i * SEGMENTS, (i + 1) * SEGMENTS
            faces.append((a + j, b + j, b + k, a + k))
        last = (rings - 2) * SEGMENTS
        faces.append((bottom, last + k, last + j))
    return verts, faces, True


def cube_mesh():
    verts = [(x, y, z) for x in (-0.5, 0.5) for y in (-0.5, 0.5) for z in (-0.5, 0.5)]
    faces = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    return verts, faces, False


def ring(y, radius):
    return [(radius * math.cos(2 * math.pi * j / SEGMENTS), y, -radius * math.sin(2 * math.pi * j / SEGMENTS))
            for j in range(SEGMENTS)]


def cylinder_mesh(cone):
    # Sides (smooth) and caps (flat, their own vertices) as separate pieces.
    verts = ring(-0.5, 0.5)
    if cone:
        verts += [(0, 0.5, 0)] * SEGMENTS  # one tip per segment: each keeps its face's normal
    else:
        verts += ring(0.5, 0.5)
    faces = []
    for j in range(SEGMENTS):
        k = (j + 1) % SEGMENTS
        if cone:
            faces.append((j, k, SEGMENTS + j))
        else:
            faces.append((j, k, SEGMENTS + k, SEGMENTS + j))
    smooth = [True] * len(faces)
    base = len(verts)
    verts += ring(-0.5, 0.5)
    faces.append(tuple(base + j for j in reversed(range(SEGMENTS))))
    smooth.append(False)
    if not cone:
        base = len(verts)
        verts += ring(0.5, 0.5)
        faces.append(tuple(base + j for j in range(SEGMENTS)))
        smooth.append(False)
    return verts, faces, smooth


SHAPES = {"sphere": sphere_mesh, "cube": cube_mesh, "cylinder": lambda: cylinder_mesh(False),
          "cone": lambda: cylinder_mesh(True)}


def transformed(m, verts):
    return [tuple(m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2] + m[i][3] for i in range(3)) for v in verts]


def determinant3(m):
    return (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
            m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]))


def lobe_weights(mat):
    """The lab's rule: a channel whose four weights sum above 1 is divided by the sum."""
    kd, ks, kr, kt = ([max(c, 0.0) for c in getattr(mat, name)]
                      for name in ("diffuse", "specular", "reflect", "transparent"))
    for c in range(3):
        total = kd[c] + ks[c] + kr[c] + kt[c]
        if total > 1:
            kd[c], ks[c], kr[c], kt[c] = kd[c] / total, ks[c] / total, kr[c] / total, kt[c] / total
    return kd, ks, kr, kt


# ---------------------------------------------------------------- Blender


def options(argv):
    args = argv[argv.index("--") + 1:] if "--" in argv else []
    if len(args) < 2:
        raise SystemExit(__doc__)
    opts = {"scene": args[0], "out": args[1], "size": (256, 256), "samples": 128, "time_limit": 0.0,
            "threads": 0, "seed": 1, "max_depth": 16}
    i = 2
    while i < len(args):
        if args[i] == "--size":
            opts["size"] = (int(args[i + 1]), int(args[i + 2]))
            i += 3
            continue
        key = args[i].lstrip("-").replace("-", "_")
        if key not in opts:
            raise SystemExit("sc_to_cycles: unknown option " + args[i])
        opts[key] = float(args[i + 1]) if key == "time_limit" else int(args[i + 1])
        i += 2
    if opts["max_depth"] < 1:
        # Depth 0 is emission seen directly; Cycles always adds the direct light.
        raise SystemExit("sc_to_cycles: --max-depth must be at least 1")
    return opts


def build_material(bpy, mat, name, warnings):
    kd, ks, kr, kt = lobe_weights(mat)
    if any(c > 0 for c in ks):
        warnings.add("specular/shine left out (no counterpart of the normalised Phong lobe)")
    if mat.texture:
        warnings.add("textures left out (diffuse colour used)")
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    nodes, links = m.node_tree.nodes, m.node_tree.links
    nodes.clear()
    output = nodes.new("ShaderNodeOutputMaterial")
    shaders = []
    if any(c > 0 for c in kd):
        s = nodes.new("ShaderNodeBsdfDiffuse")
        s.inputs["Color"].default_value = (*kd, 1)
        s.inputs["Roughness"].default_value = 0.0
        shaders.append(s)
    if any(c > 0 for c in kr):
        s = nodes.new("ShaderNodeBsdfGlossy")
        s.distribution = "SHARP"
        s.inputs["Color"].default_value = (*kr, 1)
        shaders.append(s)
    if any(c > 0 for c in kt):
        s = nodes.new("ShaderNodeBsdfGlass")
        s.distribution = "SHARP"
        s.inputs["Color"].default_value = (*kt, 1)
        s.inputs["IOR"].default_value = mat.ior if mat.ior > 0 else 1.0
        shaders.append(s)
    if any(c > 0 for c in mat.emit):
        s = nodes.new("ShaderNodeEmission")
        s.inputs["Color"].default_value = (*mat.emit, 1)
        s.inputs["Strength"].default_value = 1.0
        shaders.append(s)
    if not shaders:  # black: absorbs everything, as in the lab
        s = nodes.new("ShaderNodeBsdfDiffuse")
        s.inputs["Color"].default_value = (0, 0, 0, 1)
        shaders.append(s)
    out = shaders[0].outputs[0]
    for s in shaders[1:]:
        add = nodes.new("ShaderNodeAddShader")
        links.new(out, add.inputs[0])
        links.new(s.outputs[0], add.inputs[1])
        out = add.outputs[0]
    links.new(out, output.inputs["Surface"])
    return m


def build(bpy, scene_data, opts):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    objects = scene_data.objects
    templates = {}
    materials = {}
    for index, (m, shape, mat) in enumerate(objects):
        if shape not in SHAPES:
            scene_data.warnings.add("object type %s left out" % shape)
            continue
        if shape not in templates:
            templates[shape] = SHAPES[shape]()
        verts, faces, smooth = templates[shape]
        world = transformed(m, verts)
        if determinant3(m) < 0:  # mirrored: keep faces wound outwards
            faces = [tuple(reversed(f)) for f in faces]
        mesh = bpy.data.meshes.new("shape%d" % index)
        mesh.from_pydata(world, [], faces)
        smooth_flags = smooth if isinstance(smooth, list) else [smooth] * len(faces)
        mesh.polygons.foreach_set("use_smooth", smooth_flags)
        key = (tuple(mat.diffuse), tuple(mat.specular), tuple(mat.reflect), tuple(mat.transparent), mat.ior,
               tuple(mat.emit), mat.texture)
        if key not in materials:
            materials[key] = build_material(bpy, mat, "material%d" % len(materials), scene_data.warnings)
        mesh.materials.append(materials[key])
        mesh.update()
        obj = bpy.data.objects.new("object%d" % index, mesh)
        scene.collection.objects.link(obj)
    if scene_data.lights:
        scene_data.warnings.add("%d lamp(s) left out" % scene_data.lights)

    world = bpy.data.worlds.new("world")
    world.use_nodes = True
    background = world.node_tree.nodes["Background"]
    background.inputs["Color"].default_value = (*scene_data.background, 1)
    background.inputs["Strength"].default_value = 1.0
    scene.world = world

    w, h = opts["size"]
    camera_data = bpy.data.cameras.new("camera")
    camera_data.sensor_fit = "VERTICAL"
    camera_data.lens_unit = "FOV"
    half = math.tan(math.radians(scene_data.angle) / 2) * h / (h - 1)
    camera_data.angle_y = 2 * math.atan(half)
    camera_data.clip_start = 1e-5
    camera_data.clip_end = 1e6
    camera = bpy.data.objects.new("camera", camera_data)
    back = normalised([-c for c in scene_data.look])
    right = normalised(cross(scene_data.up, back))
    up = cross(back, right)
    from mathutils import Matrix
    camera.matrix_world = Matrix([[right[i], up[i], back[i], scene_data.eye[i]] for i in range(3)] +
                                 [[0, 0, 0, 1]])
    scene.collection.objects.link(camera)
    scene.camera = camera

    render = scene.render
    render.engine = "CYCLES"
    render.resolution_x, render.resolution_y = w, h
    render.resolution_percentage = 100
    # The lab's film spans pixel centres: with w != h its pixels are not square.
    ratio = w * (h - 1) / (h * (w - 1))
    render.pixel_aspect_x, render.pixel_aspect_y = (ratio, 1.0) if ratio >= 1 else (1.0, 1 / ratio)
    render.use_motion_blur = False
    render.film_transparent = False
    if opts["threads"] > 0:
        render.threads_mode = "FIXED"
        render.threads = opts["threads"]
    render.image_settings.file_format = "OPEN_EXR"
    render.image_settings.color_depth = "32"
    render.image_settings.exr_codec = "NONE"
    scene.view_settings.view_transform = "Standard"
    scene.view_settings.look = "None"
    scene.view_settings.exposure = 0.0
    scene.view_settings.gamma = 1.0

    cycles = scene.cycles
    cycles.device = "CPU"
    cycles.samples = opts["samples"]
    cycles.time_limit = opts["time_limit"]
    cycles.use_adaptive_sampling = False
    cycles.use_denoising = False
    cycles.seed = opts["seed"]
    # Cycles counts the bounces after the first scattering event: its
    # max_bounces N lets a path scatter N + 1 times, the lab's depth N times.
    depth = opts["max_depth"] - 1
    cycles.max_bounces = depth
    cycles.diffuse_bounces = depth
    cycles.glossy_bounces = depth
    cycles.transmission_bounces = depth
    cycles.volume_bounces = depth
    cycles.transparent_max_bounces = depth
    cycles.min_light_bounces = 0
    cycles.min_transparent_bounces = 0
    cycles.caustics_reflective = True
    cycles.caustics_refractive = True
    cycles.blur_glossy = 0.0
    cycles.sample_clamp_direct = 0.0
    cycles.sample_clamp_indirect = 0.0
    cycles.light_sampling_threshold = 0.0
    cycles.pixel_filter_type = "BOX"
    cycles.filter_width = 1.0
    cycles.film_exposure = 1.0
    return scene


def write_pfm(path, w, h, rgba):
    with open(path + ".part", "wb") as f:
        f.write(b"PF\n%d %d\n-1.0\n" % (w, h))
        rgb = [rgba[i] for i in range(len(rgba)) if i % 4 != 3]
        f.write(struct.pack("<%df" % len(rgb), *rgb))
    os.replace(path + ".part", path)


def main():
    import array

    import bpy
    opts = options(sys.argv)
    scene_data = read_scene(opts["scene"])
    scene = build(bpy, scene_data, opts)
    for warning in sorted(scene_data.warnings):
        print("sc_to_cycles: warning: " + warning, file=sys.stderr)

    with tempfile.TemporaryDirectory() as work:
        exr = os.path.join(work, "render.exr")
        log = os.path.join(work, "render.log")
        scene.render.filepath = exr
        # Cycles reports its progress ("| Sample 37/128") on standard output
        # only: caught there to learn how far a time limit let it go.
        sys.stdout.flush()
        saved = os.dup(1)
        with open(log, "w") as f:
            os.dup2(f.fileno(), 1)
            try:
                start = time.monotonic()
                bpy.ops.render.render(write_still=True)
                seconds = time.monotonic() - start
            finally:
                sys.stdout.flush()
                os.dup2(saved, 1)
                os.close(saved)
        with open(log) as f:
            reached = [int(n) for n in re.findall(r"\| Sample (\d+)/", f.read())]
        image = bpy.data.images.load(exr)
        w, h = image.size
        pixels = array.array("f", [0.0]) * (w * h * 4)
        image.pixels.foreach_get(pixels)
    write_pfm(opts["out"], w, h, pixels)
    samples = max(reached, default=0) or scene.cycles.samples
    print("cycles: %d samples in %.2f s (%d samples/s)" % (samples, seconds, samples * w * h / seconds))


if __name__ == "__main__":
    main()
