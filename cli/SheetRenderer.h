#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/Result.h"
#include "cli/RenderOptions.h"
#include "gl/EglContext.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLayers.h"
#include "imageio/PictureLimits.h"
#include "imageio/PictureLoader.h"
#include "imageio/PictureOrientation.h"
#include "profile/ProfileBake.h"
#include "scene/RenderSettings.h"
#include "scene/TextureSlots.h"
#include "wallsheet/Config.h"
#include "wallsheet/SheetCapture.h"

namespace quillane {

// Draws wall sheets on an off-screen context of its own, so each thread of a batch has one.
// The context starts from the desktop program's initial state with the render settings applied,
// and the sheets go through the same drawing and capture as the desktop program's saves.
class SheetRenderer {
public:
    // Creates the context, current on the calling thread, which must also be the thread that uses
    // and destroys the renderer. Fails, saying why, when no off-screen context can be had.
    // The sheets are written with `encoding`, in `colours` (whose palette must outlive the renderer).
    static Result<std::unique_ptr<SheetRenderer>> Create(const RenderSettings& settings, const EncodeOptions& encoding,
                                                         const SheetColours& colours);

    // What a picture became on the wall: where its layers went, and the EXIF orientation it was
    // turned upright by (Upright for pictures stored as shown).
    struct LoadedPicture {
        std::vector<LaidLayer> layers;
        Orientation orientation = Orientation::Upright;
    };

    // Makes the picture, with `layers` laid over it, the wall texture and says where the layers
    // went; fails with the reason when the picture or a layer cannot be loaded or placed, or the
    // picture is beyond `limits` (found before anything is decoded). The memory the picture takes
    // stays reserved from the limits' budget until the next picture or the renderer's end.
    Result<LoadedPicture> LoadPicture(const std::filesystem::path& picture, const std::vector<Layer>& layers,
                                      const PictureLimits& limits);
    // The same for a picture file already read, whose memory the renderer then keeps.
    Result<LoadedPicture> LoadPicture(PictureFile file, const std::vector<Layer>& layers, const PictureLimits& limits);

    // Makes `image`, an upright picture stored as `orientation`, with `layers` (whose pictures are
    // `layerPictures`) laid over it, the wall texture: one frame of a moving wall, whose memory its
    // reader keeps. Fails, saying why, for a layer that cannot be placed.
    Result<LoadedPicture> ShowPicture(TGLBMP image, Orientation orientation, const std::vector<Layer>& layers,
                                      const std::vector<TGLBMP>& layerPictures);

    // Gives back the current picture's textures and memory, before the next picture is read.
    void ReleasePicture();

    // Makes the pictures of the other kinds of piece (floor, ceiling, door; indexed by
    // PiecePicture, null where there is none) textures for every sheet this renderer bakes.
    void SetPiecePictures(const std::array<const TGLBMP*, kPiecePictureCount>& pictures);

    // Bakes the sheet of the camera profile's resolution of index `resolution` with the current
    // pictures (BakeProfileSheet), with where its pieces lie, for its metadata and guides.
    Result<BakedSheet> ProfileSheet(const Profile& profile, std::size_t resolution);
    // The guides of a baked sheet (PieceSheetGuides), their ink against `sheet`, as an RGBA picture.
    Result<TGLBMP> ProfileGuides(const PieceSheet& pieces, const TGLBMP& sheet);

    // Draws the sheet of `wallResolution` with the current picture and writes it; the format
    // follows the extension. An existing file is replaced only by a complete one; the failure
    // says why in the system's words.
    Status WriteSheet(const AppConfig& config, int wallResolution, const std::filesystem::path& file);

    // The sheet WriteSheet writes, as a picture (in the palette's colours when there is one).
    Result<TGLBMP> Sheet(const AppConfig& config, int wallResolution);
    // The piece guides (SheetGuides.h) of the sheet Sheet draws, their ink against the sheet as
    // saved, as an RGBA picture of the sheet's size (written as PNG, the one sheet format that
    // holds transparency). The sheet itself is drawn without them.
    Result<TGLBMP> Guides(const AppConfig& config, int wallResolution);
    // Writes a sheet or guides made by the two above (or put together from them), as WriteSheet
    // writes its sheet.
    Status Save(const TGLBMP& picture, const std::filesystem::path& file) const;

private:
    SheetRenderer(std::unique_ptr<EglContext> context, const RenderSettings& settings, const EncodeOptions& encoding,
                  const SheetColours& colours)
        : context_(std::move(context)), settings_(settings), encoding_(encoding), colours_(colours) {}

    // Declared first so that it outlives the textures it holds.
    std::unique_ptr<EglContext> context_;
    // The memory the current picture's textures take, declared before them so that it is given
    // back only once they are gone.
    MemoryBudget::Reservation memory_;
    PieceTextures textures_;
    RenderSettings settings_;
    EncodeOptions encoding_;
    SheetColours colours_;
};

}  // namespace quillane
