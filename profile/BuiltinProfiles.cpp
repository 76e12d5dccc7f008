#include "profile/BuiltinProfiles.h"

#include <array>

namespace quillane {

namespace {

constexpr std::string_view kVormhallow3 = R"(name = "vormhallow-3"
description = "The engine's format 3: sixteen wall pieces at three depths, drawn from the configuration"
geometry = "format-3"
)";

// A small corridor to paint over: the walls of three rows, each at its place in the view.
constexpr std::string_view kCorridor3x3 = R"(name = "corridor-3x3"
description = "Three rows deep and three cells wide, walls only, every piece at its place in the view"

[[resolutions]]
name = "176x120"
view = [176, 120]

[[resolutions]]
name = "320x200"
view = [320, 200]

[camera]
fov = 60
eye_height = 0.5
setback = 0.5

[grid]
depth = 3
width = 3

[pieces]
kinds = ["front", "side"]

[sheet]
layout = "view"
)";

// The classic crawler's view at 320 x 200-class sizes, the right side flipped by the engine.
constexpr std::string_view kClassic4x5 = R"(name = "classic-4x5"
description = "Four rows deep and five cells wide, walls, floor, ceiling and doors, the right side mirrored"

[[resolutions]]
name = "176x120"
view = [176, 120]

[[resolutions]]
name = "224x136"
view = [224, 136]

[[resolutions]]
name = "320x200"
view = [320, 200]

[camera]
fov = 75
eye_height = 0.5
setback = 0.5

[grid]
depth = 4
width = 5

[pieces]
kinds = ["front", "side", "floor", "ceiling", "door"]
mirror = "left"
door_frame = 0.15

[sheet]
layout = "packed"
gutter = 1
)";

// A deep view at large sizes, the eye a little high and the horizon raised, power-of-two sheets.
constexpr std::string_view kDeep6x7 = R"(name = "deep-6x7"
description = "Six rows deep and seven cells wide at 1024 x 720 and below, every piece baked, power-of-two sheets"

[[resolutions]]
name = "1024x720"
view = [1024, 720]

[[resolutions]]
name = "768x540"
view = [768, 540]

[[resolutions]]
name = "512x360"
view = [512, 360]

[camera]
fov = 70
eye_height = 0.55
setback = 0.6
horizon = 0.04

[grid]
depth = 6
width = 7

[pieces]
kinds = ["front", "side", "floor", "ceiling", "door"]
name = "{kind}_d{depth}_{side}{lateral}"

[sheet]
layout = "packed"
gutter = 4
power_of_two = true
)";

constexpr auto kBuiltins = std::to_array<BuiltinProfile>({
    {"vormhallow-3", kVormhallow3},
    {"corridor-3x3", kCorridor3x3},
    {"classic-4x5", kClassic4x5},
    {"deep-6x7", kDeep6x7},
});
static_assert(kBuiltins[0].name == kDefaultProfileName);

}  // namespace

std::span<const BuiltinProfile> BuiltinProfiles() {
    return kBuiltins;
}

NamedProfile ReadNamedProfile(std::string_view nameOrFile) {
    for (const BuiltinProfile& builtin : kBuiltins) {
        if (builtin.name == nameOrFile) {
            const std::string source = "built-in profile " + std::string(builtin.name);
            return {source, true, ReadProfileText(builtin.text, source)};
        }
    }
    const std::filesystem::path file(nameOrFile);
    return {file.string(), false, ReadProfileFile(file)};
}

}  // namespace quillane
