#include "hallway/HallwayScene.h"

#include <GL/glu.h>

#include "hallway/QuadRanges.h"
#include "scene/Fog.h"

namespace quillane {
namespace {

// Below this the eye would sit on the floor; the walk bob moves it up and down from here.
constexpr double kEyeHeight = 0.35;

void DrawQuads(const SECTOR& world, QuadRange range, const EyeDepth& eyeDepth) {
    for (int i = range.first; i < range.end; ++i) {
        const QUAD& quad = world.Quads[i];
        glBegin(GL_QUADS);
        // Every quad has the same normal, whichever way it faces.
        glNormal3f(0.0f, 0.0f, 1.0f);
        for (const VERTEX& corner : quad.Vertex) {
            glTexCoord2f(corner.U, corner.V);
            SetFogDistance(eyeDepth(corner.X, corner.Y, corner.Z));
            glVertex3f(corner.X, corner.Y, corner.Z);
        }
        glEnd();
    }
}

}  // namespace

void ResizeHallway(int width, int height) {
    if (height == 0) height = 1;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
}

void DrawHallway(const WorldFiles& maze, const Viewer& viewer, const TextureSlots& slots, int filterIndex) {
    // Every frame: the blending command switches depth testing off, but the hallway always needs it.
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(viewer.Pitch, 1.0f, 0.0f, 0.0f);
    glRotatef(360.0f - viewer.Yaw, 0.0f, 1.0f, 0.0f);
    glTranslatef(-viewer.ViewerX, static_cast<float>(-viewer.BobHeight - kEyeHeight), -viewer.ViewerZ);

    // The maze's units are the fog's: the distances need no scale.
    const EyeDepth eyeDepth;
    const QuadRanges ranges = SplitQuads(maze);
    glBindTexture(GL_TEXTURE_2D, slots[kFloorSlot]);
    DrawQuads(maze.World, ranges.floors, eyeDepth);
    glBindTexture(GL_TEXTURE_2D, slots[kCeilingSlot]);
    DrawQuads(maze.World, ranges.ceilings, eyeDepth);
    glBindTexture(GL_TEXTURE_2D, slots[filterIndex]);
    DrawQuads(maze.World, ranges.walls, eyeDepth);
}

}  // namespace quillane
