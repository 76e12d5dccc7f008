#include "shell/InitGL.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>

#include "hallway/TextureSlots.h"
#include "shell/Commands.h"

namespace quillane {
namespace {

struct StartLight {
    int number;  // GL_LIGHT0 + number
    std::array<GLfloat, 4> position;
};

// Point lights fixed in eye coordinates, 5 units ahead and a little below the centre; all white.
// Lights 0 and 4 stay off.
constexpr std::array<GLfloat, 4> kWhite = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr std::array<GLfloat, 4> kNearCentre = {0.0f, -0.1f, -5.0f, 1.0f};
constexpr std::array<GLfloat, 4> kLower = {0.0f, -0.4f, -5.0f, 1.0f};
constexpr std::array<StartLight, 8> kStartLights = {{
    {1, kNearCentre},
    {2, kNearCentre},
    {3, kNearCentre},
    {5, kNearCentre},
    {6, kNearCentre},
    {7, kNearCentre},
    {8, kLower},
    {9, kLower},
}};

}  // namespace

bool InitGL(AppState& state, Platform& platform, int width, int height, std::string* error) {
    if (std::optional<std::filesystem::path> missing = LoadSceneTextures(state)) {
        if (error) *error = "The picture " + missing->string() + " did not load.";
        return false;
    }

    glEnable(GL_TEXTURE_2D);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glShadeModel(GL_SMOOTH);

    // A placeholder projection; the current view sets its own at the first size change.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(180.0, static_cast<GLdouble>(width) / std::max(height, 1), 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);

    // Lights 8 and 9 exist only where the implementation offers more than eight; elsewhere their
    // calls would only be rejected, so they are passed over.
    GLint lightCount = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &lightCount);
    for (const StartLight& light : kStartLights) {
        if (light.number >= lightCount) continue;
        const GLenum name = GL_LIGHT0 + light.number;
        glLightfv(name, GL_AMBIENT, kWhite.data());
        glLightfv(name, GL_DIFFUSE, kWhite.data());
        glLightfv(name, GL_POSITION, light.position.data());
        glEnable(name);
    }

    glEnable(GL_LIGHTING);
    state.render.LightingOn = true;
    platform.SetMenuMark(CommandIdOf(Action::ToggleLighting), true);
    return true;
}

}  // namespace quillane
