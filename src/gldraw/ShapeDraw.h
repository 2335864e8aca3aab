#pragma once

class Shape;

// Sends the mesh as GL_TRIANGLES; the caller sets colour, material, polygon mode and matrices.
void drawShape(const Shape& shape);
