#pragma once

class Camera;
class Scene;
class Subgraph;
class TransNode;
struct Light;
struct SceneObject;

// The camera's projection into GL's projection matrix and its world-to-camera
// transform into the modelview matrix, which is left the current one.
void loadCameraMatrices(const Camera& camera);
// Loads the light into OpenGL light `id` (GL_LIGHT0 + i) and enables it.
void setupLight(const Light& light, int id);
// Sets the GL material, then draws the shape.
void drawObject(const SceneObject& object);
// The node's object, or its subgraph, under the node's transform.
void drawNode(const TransNode& node);
void drawSubgraph(const Subgraph& graph);
// Lights, global ambient and every object of "root" with its material. The
// caller has set the projection and the camera as the modelview matrix.
void drawScene(const Scene& scene);
