// Load, build and ray-cast figures of one mesh file: lab-meshbench FILE [RAYS]
// Prints the load time, the hierarchy's build time, the memory the mesh and its
// tree hold, and rays per second on one thread for nearest hits and for shadow
// (any-hit) rays. Where the optional libraries were found at configure time it
// times them on the same file and the same rays: tinyobjloader's load of an OBJ,
// and Embree 3's build and nearest hits.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "shapes/MeshReader.h"
#include "shapes/MeshShape.h"

#ifdef LAB_HAVE_TINYOBJ
#include <tiny_obj_loader.h>
#endif
#ifdef LAB_HAVE_EMBREE
#include <embree3/rtcore.h>
#endif

namespace {

// Seconds from a clock that is not set back or forward; its starting point is arbitrary, so only
// the difference of two calls means something.
double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Ray {
    Point3 o;
    Vector3 d;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: lab-meshbench FILE.obj|FILE.ply [RAYS]\n");
        return 2;
    }
    const std::string path = argv[1];
    // The count drives the nearest-hit, shadow and Embree loops alike and is the divisor of their
    // rates.
    const int rayCount = argc > 2 ? std::atoi(argv[2]) : 1000000;
    MeshData data;
    std::string error;
    double t0 = now();
    if (!readMeshFile(path, data, error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    const double loadSeconds = now() - t0;
    // Counted before the move below, which hands the mesh's contents to the shape; afterwards data
    // can no longer be relied on.
    const std::size_t triangles = data.triangleCount();
    // Embree's buffers are filled from this copy after data has been moved away. It is made
    // between the two timings, so neither includes it.
    const MeshData copy = data;
    t0 = now();
    const MeshShape shape(std::move(data));
    const double buildSeconds = now() - t0;
    std::printf("%s: %zu triangles, %zu vertices\n", path.c_str(), triangles, shape.data().vertexCount());
    std::printf("  load %.3f s, build %.3f s (all cores), memory %.1f MB, %zu nodes, depth %d\n", loadSeconds,
                buildSeconds, shape.memoryBytes() / 1e6, shape.tree().nodeCount(), shape.tree().depth());
    std::printf("  the tree alone: %.1f MB, %.1f bytes per triangle\n", shape.tree().memoryBytes() / 1e6,
                static_cast<double>(shape.tree().memoryBytes()) / static_cast<double>(triangles));

    // Rays from a sphere around the mesh towards random points of its box: most hit.
    const BoundingBox box = shape.localBounds();
    const Point3 lo = box.min, hi = box.max;
    // Halving before adding keeps the sum from overflowing for very large coordinates: -1 and 3
    // give -0.5 + 1.5 = 1.
    const Point3 c(lo.x / 2 + hi.x / 2, lo.y / 2 + hi.y / 2, lo.z / 2 + hi.z / 2);
    // The whole diagonal, twice the distance from the centre to a corner, so rays start well
    // outside the box. A 2 x 2 x 2 box has corners 1.73 from its centre and a radius of 3.46.
    const double radius = (hi - lo).length();
    // A fixed seed, so that runs on the same file and count cast the same rays and can be
    // compared.
    std::mt19937 random(1);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Ray> rays(static_cast<std::size_t>(rayCount));
    for (Ray& r : rays) {
        // A uniform height z with a uniform angle spreads points evenly over the sphere; picking
        // two uniform angles would crowd them at the poles. s is the radius of the circle at
        // height z, for example 0.8 at z = 0.6.
        const double z = 2 * unit(random) - 1, phi = 2 * M_PI * unit(random), s = std::sqrt(1 - z * z);
        r.o = c + Vector3(s * std::cos(phi), s * std::sin(phi), z) * radius;
        const Point3 target(lo.x + unit(random) * (hi.x - lo.x), lo.y + unit(random) * (hi.y - lo.y),
                            lo.z + unit(random) * (hi.z - lo.z));
        r.d = target - r.o;
        // At unit length, ray parameters are distances, so the 1e-5 used as the near limit below
        // does not depend on how far the target was.
        r.d.normalize();
    }
    int hits = 0;
    t0 = now();
    for (const Ray& r : rays) {
        double t;
        int piece;
        // Adds 1 for a hit and 0 for a miss; t and piece are only places for the results. Printing
        // the total also keeps the loop's work from being optimised away.
        hits += shape.nearestCandidate(r.o, r.d, t, piece);
    }
    const double nearestSeconds = now() - t0;
    int blocked = 0;
    t0 = now();
    for (const Ray& r : rays) blocked += shape.anyHit(r.o, r.d, 1e-5, HUGE_VAL);
    const double anySeconds = now() - t0;
    // The percentage is cut, not rounded: 2 hits of 3 rays print as 66%.
    std::printf("  one thread: %.2f M nearest-hit rays/s (%d%% hit), %.2f M shadow rays/s\n",
                rayCount / nearestSeconds / 1e6, static_cast<int>(100.0 * hits / rayCount),
                rayCount / anySeconds / 1e6);

#ifdef LAB_HAVE_TINYOBJ
    // The length test comes first because size() - 4 would wrap round for a shorter path. The
    // match is case-sensitive.
    if (path.size() > 4 && path.substr(path.size() - 4) == ".obj") {
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warn, err;
        t0 = now();
        // The final true asks for polygons to be split into triangles while loading, so that work
        // is part of the time.
        const bool ok =
            tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, path.c_str(), nullptr, true);
        std::printf("  tinyobjloader: load %.3f s (%s)\n", now() - t0, ok ? "ok" : err.c_str());
    }
#endif
#ifdef LAB_HAVE_EMBREE
    // One thread applies to Embree's build as well as its rays, whereas the mesh's own build time
    // above is reported for all cores.
    RTCDevice device = rtcNewDevice("threads=1");
    RTCScene scene = rtcNewScene(device);
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    // Embree allocates this buffer and the index buffer below, and the geometry owns them. The
    // stride means tightly packed triples, which lets the flat arrays be copied straight in.
    auto* vb = static_cast<float*>(rtcSetNewGeometryBuffer(
        geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), copy.vertexCount()));
    std::copy(copy.positions.begin(), copy.positions.end(), vb);
    auto* ib = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
        geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), triangles));
    std::copy(copy.triangles.begin(), copy.triangles.end(), ib);
    // The geometry must be committed after its buffers are filled and before the scene is.
    // Attaching gives the scene its own reference, so the one held here can be released at once.
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(scene, geometry);
    rtcReleaseGeometry(geometry);
    // Embree builds its hierarchy in the scene commit, so filling the buffers stays outside the
    // build time.
    t0 = now();
    rtcCommitScene(scene);
    const double embreeBuild = now() - t0;
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    int embreeHits = 0;
    t0 = now();
    for (const Ray& r : rays) {
        // Zeroing the structure clears the fields not set below, such as time and flags. The mask
        // has all bits set so that it cannot filter out the geometry.
        RTCRayHit rh{};
        rh.ray.org_x = static_cast<float>(r.o.x);
        rh.ray.org_y = static_cast<float>(r.o.y);
        rh.ray.org_z = static_cast<float>(r.o.z);
        rh.ray.dir_x = static_cast<float>(r.d.x);
        rh.ray.dir_y = static_cast<float>(r.d.y);
        rh.ray.dir_z = static_cast<float>(r.d.z);
        rh.ray.tnear = 1e-5f;
        rh.ray.tfar = HUGE_VALF;
        rh.ray.mask = ~0u;
        // Embree writes geomID only on a hit, so it must start as invalid for the test after the
        // call to tell a miss.
        rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        rtcIntersect1(scene, &context, &rh);
        embreeHits += rh.hit.geomID != RTC_INVALID_GEOMETRY_ID;
    }
    const double embreeSeconds = now() - t0;
    std::printf("  Embree 3, one thread: build %.3f s, %.2f M nearest-hit rays/s (%d%% hit)\n", embreeBuild,
                rayCount / embreeSeconds / 1e6, static_cast<int>(100.0 * embreeHits / rayCount));
    rtcReleaseScene(scene);
    rtcReleaseDevice(device);
#else
    (void)copy;
#endif
    return 0;
}
