#pragma once
#include <GL/gl.h>

#include <array>

namespace quillane {

// The six texture names of the program: slots 0 to 3 are the wall picture under the four filter
// choices, slot 4 the ceiling, slot 5 the floor. Owns its texture objects.
inline constexpr int kTextureSlotCount = 6;
inline constexpr int kCeilingSlot = 4;
inline constexpr int kFloorSlot = 5;

struct TextureSlots {
    std::array<GLuint, kTextureSlotCount> names{};
    TextureSlots() = default;
    ~TextureSlots();
    TextureSlots(const TextureSlots&) = delete;
    TextureSlots& operator=(const TextureSlots&) = delete;
    GLuint operator[](int slot) const { return names.at(slot); }
};

}  // namespace quillane
