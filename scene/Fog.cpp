#include "scene/Fog.h"

#include <GL/gl.h>

namespace quillane {

namespace {

// Fog distances reach OpenGL as per-vertex fog coordinates rather than from the eye depth OpenGL
// would take itself: that depth is made positive at each vertex before it is interpolated, so on a
// quad that runs past the viewer (the hallway's side walls, the sheet's slanted walls) the parts
// right in front of the eye would get the distance of the vertex behind it. A fog coordinate is
// interpolated like any other vertex value, and exactly, as long as it never needs its sign
// changed: every distance is sent raised by this much (more than anything in either scene lies
// behind the eye), and the fog's range with it.
constexpr float kFogCoordinateOffset = 4096.0f;

}  // namespace

std::optional<FogPreset> PresetOf(const Fog& fog) {
    for (int preset = 0; preset < kFogPresetCount; ++preset) {
        if (kFogPresets[preset].fog == fog) return FogPreset(preset);
    }
    return std::nullopt;
}

void ApplyFog(const Fog& fog) {
    if (fog.IsOff()) {
        glDisable(GL_FOG);
        return;
    }
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogi(GL_FOG_COORD_SRC, GL_FOG_COORD);
    glFogf(GL_FOG_START, kFogCoordinateOffset + fog.start);
    glFogf(GL_FOG_END, kFogCoordinateOffset + fog.end);
    glEnable(GL_FOG);
}

void SetFogDistance(double distance) {
    glFogCoordf(static_cast<float>(kFogCoordinateOffset + distance));
}

EyeDepth::EyeDepth() {
    float matrix[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    // The eye looks down its negative z axis: the depth is minus the third row (column-major).
    depthRow_ = {-matrix[2], -matrix[6], -matrix[10], -matrix[14]};
}

double EyeDepth::operator()(float x, float y, float z) const {
    return static_cast<double>(depthRow_[0]) * x + static_cast<double>(depthRow_[1]) * y +
           static_cast<double>(depthRow_[2]) * z + depthRow_[3];
}

}  // namespace quillane
