#pragma once
#include <array>
#include <string_view>

namespace quillane {

// The thirteen colours offered for the background and for the lights, in menu order.
enum class Colour : int {
    Black,
    Blue,
    DarkBlue,
    DarkGreen,
    DarkRed,
    Gray,
    Green,
    Mustard,
    Pink,
    Purple,
    Red,
    White,
    Yellow
};
inline constexpr int kColourCount = 13;

struct ColourEntry {
    std::string_view name;  // lower case with dashes, as the command line spells it
    float rgba[4];
};

// Indexed by Colour.
inline constexpr auto kColours = std::to_array<ColourEntry>({
    {"black", {0.0f, 0.0f, 0.0f, 1.0f}},
    {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},
    {"dark-blue", {0.0f, 0.0f, 0.5f, 1.0f}},
    {"dark-green", {0.0f, 0.5f, 0.0f, 1.0f}},
    {"dark-red", {0.5f, 0.0f, 0.0f, 1.0f}},
    {"gray", {0.5f, 0.5f, 0.5f, 1.0f}},
    {"green", {0.0f, 1.0f, 0.0f, 1.0f}},
    {"mustard", {0.5f, 0.5f, 0.0f, 1.0f}},
    {"pink", {1.0f, 0.0f, 1.0f, 1.0f}},
    {"purple", {0.5f, 0.0f, 0.5f, 1.0f}},
    {"red", {1.0f, 0.0f, 0.0f, 1.0f}},
    {"white", {1.0f, 1.0f, 1.0f, 1.0f}},
    {"yellow", {1.0f, 1.0f, 0.0f, 1.0f}},
});
static_assert(kColours.size() == static_cast<int>(Colour::Yellow) + 1);

inline const ColourEntry& ColourOf(Colour colour) {
    return kColours[static_cast<int>(colour)];
}

}  // namespace quillane
