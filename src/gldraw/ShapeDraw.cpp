#include "gldraw/ShapeDraw.h"

#include <GL/gl.h>

#include "shapes/Shape.h"

void drawShape(const Shape& shape) {
    const std::vector<Point3>& vertices = shape.getVertices();
    const std::vector<Vector3>& normals = shape.getNormals();
    glBegin(GL_TRIANGLES);
    if (normals.size() == vertices.size()) {
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            glNormal3dv(&normals[i].x);
            glVertex3dv(&vertices[i].x);
        }
    } else {
        // One normal per triangle; a mesh with any other count is never built, but stay in bounds anyway.
        for (std::size_t k = 0; k < normals.size() && 3 * k + 2 < vertices.size(); ++k) {
            glNormal3dv(&normals[k].x);
            glVertex3dv(&vertices[3 * k].x);
            glVertex3dv(&vertices[3 * k + 1].x);
            glVertex3dv(&vertices[3 * k + 2].x);
        }
    }
    glEnd();
}
