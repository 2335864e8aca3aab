/*
 * Submits a shape's triangles to OpenGL by one of two routes. A shape with indexed mesh data goes
 * through client vertex arrays; any other is sent vertex by vertex, with normals per vertex or per
 * triangle depending on their count.
 */
#include "gldraw/ShapeDraw.h"

#include <GL/gl.h>

#include "shapes/MeshData.h"
#include "shapes/Shape.h"

namespace {

// An indexed mesh goes as vertex arrays, with its normals and texture coordinates.
void drawMesh(const MeshData& mesh) {
    if (mesh.triangles.empty()) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    // GL keeps this pointer and reads through it in glDrawElements, so the vectors must stay
    // unchanged until then.
    glVertexPointer(3, GL_FLOAT, 0, mesh.positions.data());
    if (mesh.hasNormals()) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, mesh.normals.data());
    }
    if (mesh.hasUvs()) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, mesh.uvs.data());
    }
    // The count is of indices, not triangles: two triangles are six entries.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.triangles.size()), GL_UNSIGNED_INT,
                   mesh.triangles.data());
    // glPushAttrib does not save client array state, so an array left enabled would be read by the
    // next draw.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace

void drawShape(const Shape& shape) {
    if (const MeshData* mesh = shape.meshData()) {
        drawMesh(*mesh);
        return;
    }
    const std::vector<Point3>& vertices = shape.getVertices();
    const std::vector<Vector3>& normals = shape.getNormals();
    glBegin(GL_TRIANGLES);
    if (normals.size() == vertices.size()) {
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            // Passing the address of x relies on x, y and z being three doubles in a row.
            glNormal3dv(&normals[i].x);
            glVertex3dv(&vertices[i].x);
        }
    } else {
        // One normal per triangle; a mesh with any other count is never built, but stay in bounds anyway.
        for (std::size_t k = 0; k < normals.size() && 3 * k + 2 < vertices.size(); ++k) {
            // The normal stays current for all three vertices: with 6 vertices and 2 normals, k =
            // 1 covers vertices 3 to 5.
            glNormal3dv(&normals[k].x);
            glVertex3dv(&vertices[3 * k].x);
            glVertex3dv(&vertices[3 * k + 1].x);
            glVertex3dv(&vertices[3 * k + 2].x);
        }
    }
    glEnd();
}
