/*
 * Tessellates all six faces together: each (i, j) cell adds one quad to every face, with its
 * corners counter-clockwise seen from outside. That is why opposite faces list s0 and s1 in
 * swapped order. A count of zero or less leaves the mesh empty.
 */
#include "shapes/Cube.h"

Cube::Cube(int n) {
    if (n <= 0) return;
    // Six quads a cell make 12 triangles, hence 36 corners; n = 2 reserves 144. The cast comes
    // before the multiplication by n, so the product is not computed in int.
    vertices.reserve(36 * static_cast<std::size_t>(n) * n);
    normals.reserve(12 * static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // s rises with i while t falls with j: for n = 2, cell (0, 0) spans s -0.5 to 0 and t
            // 0.5 to 0.
            const double s0 = static_cast<double>(i) / n - 0.5;
            const double s1 = static_cast<double>(i + 1) / n - 0.5;
            const double t0 = 0.5 - static_cast<double>(j) / n;
            const double t1 = 0.5 - static_cast<double>(j + 1) / n;
            addQuad(Point3(s0, t0, 0.5), Point3(s0, t1, 0.5), Point3(s1, t1, 0.5), Point3(s1, t0, 0.5),
                    Vector3(0, 0, 1));
            addQuad(Point3(s1, t0, -0.5), Point3(s1, t1, -0.5), Point3(s0, t1, -0.5), Point3(s0, t0, -0.5),
                    Vector3(0, 0, -1));
            addQuad(Point3(0.5, t0, s0), Point3(0.5, t0, s1), Point3(0.5, t1, s1), Point3(0.5, t1, s0),
                    Vector3(1, 0, 0));
            addQuad(Point3(-0.5, t0, s1), Point3(-0.5, t0, s0), Point3(-0.5, t1, s0), Point3(-0.5, t1, s1),
                    Vector3(-1, 0, 0));
            addQuad(Point3(s0, 0.5, t0), Point3(s1, 0.5, t0), Point3(s1, 0.5, t1), Point3(s0, 0.5, t1),
                    Vector3(0, 1, 0));
            addQuad(Point3(s1, -0.5, t0), Point3(s0, -0.5, t0), Point3(s0, -0.5, t1), Point3(s1, -0.5, t1),
                    Vector3(0, -1, 0));
        }
    }
}
