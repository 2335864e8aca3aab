/*
 * Draws a scene graph with fixed-function OpenGL. drawScene sets up the lights and global ambient,
 * then walks the "root" subgraph; drawSubgraph and drawNode call each other down the tree, and
 * drawObject sets a material before passing the shape to drawShape. Transforms pile up on the
 * modelview stack, so the camera has to be loaded there before drawScene runs.
 */
#include "gldraw/SceneDraw.h"

#include <GL/gl.h>

#include "camera/Camera.h"
#include "gldraw/ShapeDraw.h"
#include "scene/Scene.h"

void loadCameraMatrices(const Camera& camera) {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(camera.getProjection().data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(camera.getWorldToCamera().data());
}

// GL transforms a light's position and direction by the modelview matrix current at this call. The
// camera alone must be loaded then, for source to be in world space.
void setupLight(const Light& source, int id) {
    const GLenum light = static_cast<GLenum>(id);
    const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat colour[4] = {source.color.r, source.color.g, source.color.b, 1.0f};
    glLightfv(light, GL_AMBIENT, black);
    glLightfv(light, GL_DIFFUSE, colour);
    glLightfv(light, GL_SPECULAR, colour);
    glLightf(light, GL_SPOT_EXPONENT, source.exponent);
    // A cutoff of 180 means light in all directions; the spot case below replaces it. Setting it
    // each time clears a cone left by an earlier scene in the same light slot.
    glLightf(light, GL_SPOT_CUTOFF, 180.0f);
    glLightf(light, GL_CONSTANT_ATTENUATION, static_cast<GLfloat>(source.attenuation[0]));
    glLightf(light, GL_LINEAR_ATTENUATION, static_cast<GLfloat>(source.attenuation[1]));
    glLightf(light, GL_QUADRATIC_ATTENUATION, static_cast<GLfloat>(source.attenuation[2]));
    switch (source.type) {
        case DIRECTIONAL_LIGHT:
            // w = 0 makes GL read the vector as pointing towards the light.
            glLightfv(light, GL_POSITION, source.direction);
            break;
        case SPOT_LIGHT:
            glLightfv(light, GL_POSITION, source.position);
            glLightfv(light, GL_SPOT_DIRECTION, source.direction);
            glLightf(light, GL_SPOT_CUTOFF, source.aperture);
            break;
        default:
            glLightfv(light, GL_POSITION, source.position);
            break;
    }
    glEnable(light);
}

void drawObject(const SceneObject& object) {
    const GLfloat a[4] = {object.ambient.r, object.ambient.g, object.ambient.b, 1.0f};
    const GLfloat d[4] = {object.diffuse.r, object.diffuse.g, object.diffuse.b, 1.0f};
    const GLfloat s[4] = {object.specular.r, object.specular.g, object.specular.b, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, a);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, d);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, s);
    // GL rejects shininess outside 0..128; such a value keeps the one in effect.
    if (object.shine >= 0.0 && object.shine <= 128.0)
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, static_cast<GLfloat>(object.shine));
    if (object.shape) drawShape(*object.shape);
}

// The push and pop keep this transform from reaching the node's siblings. The new matrix
// multiplies on the right, so a child's transform applies to its points before its parent's. A
// node with both an object and a subgraph draws just the object.
void drawNode(const TransNode& node) {
    glPushMatrix();
    glMultMatrixd(node.transform.matrix().data());
    if (node.object) {
        drawObject(*node.object);
    } else if (node.subgraph) {
        drawSubgraph(*node.subgraph);
    }
    glPopMatrix();
}

// Nodes that share a subgraph each draw it again under their own transform. The recursion ends
// only if no subgraph contains itself, directly or through others.
void drawSubgraph(const Subgraph& graph) {
    for (std::size_t i = 0; i < graph.size(); ++i) drawNode(*graph.node(i));
}

void drawScene(const Scene& scene) {
    if (!scene.isLoaded()) return;
    // Only lights 0 to 6 are switched off first; a light beyond the list that
    // an earlier scene left on stays as the caller's attributes have it.
    for (int i = 0; i < 7; ++i) glDisable(GL_LIGHT0 + i);
    const Color3 globalAmbient = scene.getGlobalAmbient();
    const GLfloat ambient[4] = {globalAmbient.r, globalAmbient.g, globalAmbient.b, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    // GL guarantees at least 8 lights, so 8 holds if the query writes nothing. Scene lights past
    // the limit are left out.
    GLint maxLights = 8;
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    const std::vector<Light>& lights = scene.getLights();
    for (std::size_t i = 0; i < lights.size() && static_cast<GLint>(i) < maxLights; ++i) {
        setupLight(lights[i], GL_LIGHT0 + static_cast<int>(i));
    }
    // Comes after the lights because GL computes lighting as vertices are submitted. A scene
    // without "root" draws nothing.
    if (const Subgraph* root = scene.findSubgraph("root")) drawSubgraph(*root);
}
