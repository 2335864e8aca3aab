/*
 * Loads one scene light into a fixed-function GL light slot and enables it. GL transforms the
 * position and direction by the modelview matrix current at the call, so the view must be set
 * first.
 */
#include "scene/Light.h"

#include <FL/gl.h>

// The id is cast without an offset, so it must be GL_LIGHT0 + i, not a bare index.
void Light::setupGLLight(int id) const {
    const GLenum light = static_cast<GLenum>(id);
    const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat colour[4] = {color.r, color.g, color.b, 1.0f};
    glLightfv(light, GL_AMBIENT, black);
    glLightfv(light, GL_DIFFUSE, colour);
    glLightfv(light, GL_SPECULAR, colour);
    glLightf(light, GL_SPOT_EXPONENT, exponent);
    // 180 means no cone; it clears the cut-off an earlier spotlight left in this slot.
    glLightf(light, GL_SPOT_CUTOFF, 180.0f);
    glLightf(light, GL_CONSTANT_ATTENUATION, static_cast<GLfloat>(attenuation[0]));
    glLightf(light, GL_LINEAR_ATTENUATION, static_cast<GLfloat>(attenuation[1]));
    glLightf(light, GL_QUADRATIC_ATTENUATION, static_cast<GLfloat>(attenuation[2]));
    switch (type) {
        case DIRECTIONAL_LIGHT:
            // w = 0 makes GL read the vector as pointing towards the light.
            glLightfv(light, GL_POSITION, direction);
            break;
        case SPOT_LIGHT:
            glLightfv(light, GL_POSITION, position);
            glLightfv(light, GL_SPOT_DIRECTION, direction);
            // GL accepts 0 to 90, or exactly 180; anything else leaves the 180 set above.
            glLightf(light, GL_SPOT_CUTOFF, aperture);
            break;
        default:
            glLightfv(light, GL_POSITION, position);
            break;
    }
    glEnable(light);
}
