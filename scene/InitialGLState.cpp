#include "scene/InitialGLState.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

namespace quillane {

namespace {

// A white point light, fixed in eye coordinates (its position is given while the model-view
// matrix is the identity), five units in front of the viewer and a little below the centre.
struct InitialLight {
    int number;  // GL_LIGHT0 + number
    float y;
};
constexpr InitialLight kInitialLights[] = {{1, -0.1f}, {2, -0.1f}, {3, -0.1f}, {5, -0.1f},
                                           {6, -0.1f}, {7, -0.1f}, {8, -0.4f}, {9, -0.4f}};
constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// Wider than any view uses; the view's own projection replaces it at the first resize.
constexpr double kPlaceholderFieldOfView = 180.0;

}  // namespace

bool HasLight(int number) {
    GLint lightCount = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &lightCount);
    return number < lightCount;
}

void ApplyInitialGLState(int width, int height) {
    glEnable(GL_TEXTURE_2D);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glShadeModel(GL_SMOOTH);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kPlaceholderFieldOfView, static_cast<double>(width) / std::max(height, 1), 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    for (const InitialLight& light : kInitialLights) {
        if (!HasLight(light.number)) continue;
        const GLenum name = GL_LIGHT0 + light.number;
        const float position[4] = {0.0f, light.y, -5.0f, 1.0f};
        glLightfv(name, GL_AMBIENT, kWhite);
        glLightfv(name, GL_DIFFUSE, kWhite);
        glLightfv(name, GL_POSITION, position);
        glEnable(name);
    }
    glEnable(GL_LIGHTING);
}

}  // namespace quillane
