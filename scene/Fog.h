#pragma once
#include <array>
#include <optional>
#include <string_view>

namespace quillane {

// Distance fog: linear, in eye space, towards the background colour. Surfaces nearer than `start`
// keep their colour, those beyond `end` take the background's, and in between they fade in
// proportion. Distances are in the scene's units: one unit is the width of a maze cell and the
// height of its walls. A sheet's pieces all lie on one plane and differ only in size, so the sheet
// takes each piece as far away as a wall one unit tall that looks as tall as the piece does.
struct Fog {
    float start = 0;
    float end = 0;
    // No fog at all: the drawing is exactly the drawing without fog.
    constexpr bool IsOff() const { return !(end > start); }
    bool operator==(const Fog&) const = default;
};

// The settings of the Fog menu, in menu order.
enum class FogPreset : int { Off, Light, Dense };
inline constexpr int kFogPresetCount = 3;

struct FogPresetEntry {
    std::string_view name;  // as the command line spells it
    Fog fog;
};

// Indexed by FogPreset. Both start beyond the nearest front wall of a sheet (3.2 units away with
// the bundled layout), which therefore never changes; Light leaves the farthest front wall (22.4
// units) half visible, Dense all but hides it.
inline constexpr auto kFogPresets = std::to_array<FogPresetEntry>({
    {"off", {}},
    {"light", {4.0f, 40.0f}},
    {"dense", {3.5f, 24.0f}},
});
static_assert(kFogPresets.size() == kFogPresetCount);
static_assert(kFogPresets[static_cast<int>(FogPreset::Off)].fog.IsOff());

inline const Fog& FogOf(FogPreset preset) {
    return kFogPresets[static_cast<int>(preset)].fog;
}

// The preset with these values, if one has them.
std::optional<FogPreset> PresetOf(const Fog& fog);

// The OpenGL side of the setting, on the current context: fog on or off, and its range. Its colour
// follows the background colour (ApplyBackgroundColour).
void ApplyFog(const Fog& fog);

// The fog distance of the next vertex, in the scene's units from the eye. Every drawing gives one
// with each vertex; without fog it has no effect.
void SetFogDistance(double distance);

// How far in front of the eye the current model-view matrix puts a point (the eye-space depth),
// for the fog distance of a scene placed by that matrix.
class EyeDepth {
public:
    EyeDepth();  // reads the current model-view matrix
    double operator()(float x, float y, float z) const;

private:
    std::array<float, 4> depthRow_{};
};

}  // namespace quillane
