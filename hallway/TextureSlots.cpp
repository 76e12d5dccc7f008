#include "hallway/TextureSlots.h"

namespace quillane {

TextureSlots::~TextureSlots() {
    for (GLuint name : names) {
        if (name != 0) glDeleteTextures(1, &name);
    }
}

}  // namespace quillane
