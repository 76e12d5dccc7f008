#pragma once
#include <GL/gl.h>

#include <array>

namespace quillane {

// The four filter choices of the wall texture. Each is a texture slot of its own (slots 0 to 3),
// so switching filters only changes which slot is bound.
enum class FilterIndex : int { NearestNearest, NearestLinear, LinearNearest, LinearLinear };
inline constexpr int kFilterCount = 4;

struct FilterPair {
    GLint magnification;
    GLint minification;
};

// Indexed by FilterIndex. The first word of a filter's name is the magnification filter, the
// second how the mipmap level is chosen; inside a level minification always interpolates.
inline constexpr auto kFilterPairs = std::to_array<FilterPair>({
    {GL_NEAREST, GL_LINEAR_MIPMAP_NEAREST},
    {GL_NEAREST, GL_LINEAR_MIPMAP_LINEAR},
    {GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST},
    {GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR},
});
static_assert(kFilterPairs.size() == static_cast<int>(FilterIndex::LinearLinear) + 1);

}  // namespace quillane
