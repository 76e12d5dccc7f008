#include "shell/InitGL.h"

#include <filesystem>
#include <iterator>
#include <optional>
#include <string_view>

#include "base/Paths.h"
#include "base/ShownText.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"
#include "scene/InitialGLState.h"
#include "scene/TextureSlots.h"
#include "shell/MenuMarks.h"
#include "shell/WallPicture.h"

namespace quillane {

namespace {

// The hallway pictures, in the order they are loaded: the wall, the ceiling and the floor.
enum ScenePicture : int { WallPicture, CeilingPicture, FloorPicture };
constexpr std::string_view kScenePictureFiles[] = {"Data/wall2.bmp", "Data/ceiling.bmp", "Data/floor.bmp"};
static_assert(std::size(kScenePictureFiles) == FloorPicture + 1);

// Ceiling and floor: one slot each.
struct SurfaceSlot {
    int slot;
    ScenePicture picture;
};
constexpr SurfaceSlot kSurfaceSlots[] = {{kCeilingSlot, CeilingPicture}, {kFloorSlot, FloorPicture}};

}  // namespace

Status LoadSceneTextures(AppState& state) {
    TGLBMP pictures[std::size(kScenePictureFiles)];
    std::optional<std::filesystem::path> failed;
    for (int which = WallPicture; which <= FloorPicture; ++which) {
        std::filesystem::path file = FindRelativeFile(kScenePictureFiles[which]);
        Result<TGLBMP> loaded = LoadPicture(file);
        if (loaded) {
            pictures[which] = std::move(*loaded);
        } else if (!failed) {
            failed = file;
        }
    }
    if (failed) return Fail("The picture " + ShownPath(*failed) + " did not load.");

    state.textures = std::make_unique<TextureSlots>();
    // Layers added before any picture is opened lie on this one.
    state.pictureAsRead = pictures[WallPicture];
    TakeWallPicture(state, std::move(pictures[WallPicture]));
    for (const SurfaceSlot& surface : kSurfaceSlots) {
        BuildSurfaceTexture(*state.textures, surface.slot, pictures[surface.picture]);
    }
    return {};
}

Status InitGL(AppState& state, Platform& platform, int width, int height) {
    if (Status scene = LoadSceneTextures(state); !scene) return scene;
    // The GL part is shared with the command line's off-screen contexts, so that sheets drawn by
    // either start from the same state.
    ApplyInitialGLState(width, height);
    state.render.LightingOn = true;
    MarkToggle(platform, MarkGroup::LightingToggle, true);
    return {};
}

}  // namespace quillane
