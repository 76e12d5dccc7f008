/*
 * Hands the inspect view what it works on: a description of each sheet of the profile of the
 * moment, and a function that draws one. The descriptions are kept in AppState and made again only
 * when what they came from changes; drawing, pointer, button and wheel calls all ask for them
 * through SheetsToInspect. A camera sheet's description carries closures that answer for a pixel
 * or for the guides from one shared layout. The input calls do nothing unless the inspect view is
 * the one shown.
 */
#include "shell/InspectSheets.h"

#include <cctype>

#include "hallway/EventZones.h"
#include "inspect/InspectView.h"
#include "profile/PieceGuides.h"
#include "shell/ProfileCommands.h"
#include "shell/SaveSheets.h"
#include "wallsheet/SheetPixel.h"

namespace quillane {

namespace {

// The cast to unsigned char matters: toupper is undefined for negative values, which a plain char
// may hold.
std::string Capitals(std::string_view text) {
    std::string capitals(text);
    for (char& letter : capitals) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    return capitals;
}

// A camera profile's sheet of one resolution as the bake lays it out for the pictures held.
InspectedSheet CameraSheet(const Profile& profile, std::size_t resolution, const AppConfig& config,
                           const PieceTextures* textures) {
    std::array<bool, kPiecePictureCount> held{};
    if (textures != nullptr) held = textures->Held();
    // The wall's texture is made from the wall picture when the sheet is first baked.
    held[static_cast<std::size_t>(PiecePicture::Wall)] = true;
    const Profile baked = ProfileWithPictures(profile, held);
    InspectedSheet shown;
    shown.name = profile.resolutions[resolution].name;
    Result<PieceSheet> laidOut = PieceSheetOf(baked, resolution, config);
    // One that cannot be laid out takes no room; drawing it says why.
    if (!laidOut) return shown;
    // Shared by both closures below, so the layout lives as long as either of them or a copy of
    // the sheet.
    const auto pieces = std::make_shared<const PieceSheet>(std::move(*laidOut));
    shown.width = pieces->sheet.width;
    shown.height = pieces->sheet.height;
    for (const SheetPiece& piece : pieces->pieces) {
        shown.pieces.push_back({piece.name, piece.sheet, Capitals(kPieceKindNames[static_cast<int>(piece.cell.kind)]),
                                std::to_string(piece.cell.depth) + "," + std::to_string(piece.cell.offset),
                                piece.screen, piece.mirrored});
    }
    // Copied by value into the closure, which therefore never reaches back to the textures.
    // Without textures the sizes stay as they are initialised here.
    std::array<Size, kPiecePictureCount> sizes{};
    for (int which = 0; which < kPiecePictureCount; ++which)
        if (textures != nullptr) sizes[static_cast<std::size_t>(which)] = textures->PictureSize(PiecePicture(which));
    // The wall's size comes with each call instead of being captured, so a wall picture of another
    // size needs no new description. A pixel that no texel answers for gives nullopt.
    shown.pictureAt = [pieces, sizes, layout = baked.layout](int x, int y, Size wall) -> std::optional<PictureSpot> {
        const std::optional<PieceTexel> texel = PieceTexelAt(*pieces, layout, x, y);
        if (!texel) return std::nullopt;
        const Size size = texel->picture == PiecePicture::Wall ? wall : sizes[static_cast<std::size_t>(texel->picture)];
        const PicturePixel pixel = PicturePixelAt(texel->s, texel->t, size.width, size.height);
        return PictureSpot{Capitals(kPiecePictureNames[static_cast<std::size_t>(texel->picture)]), pixel.u, pixel.v};
    };
    shown.guides = [pieces](const TGLBMP& drawn) { return PieceSheetGuides(*pieces, drawn); };
    return shown;
}

// Both versions of drawSheet hold the state by reference, so the source must not outlive it.
// Nothing is drawn until the function is called.
InspectSource SourceOf(AppState& state) {
    std::function<Result<TGLBMP>(int)> drawSheet = [&state](int wallResolution) {
        return DrawSheetAsSaved(state, wallResolution);
    };
    if (state.profile.Camera()) {
        drawSheet = [&state](int wallResolution) -> Result<TGLBMP> {
            Result<BakedSheet> baked = BakeDesktopSheet(state, wallResolution, SavedSheetColours(state));
            if (!baked) return baked.failure();
            return std::move(baked->picture);
        };
    }
    return {SheetsToInspect(state),
            state.config,
            state.render,
            SavedSheetColours(state),
            state.wallPicture,
            state.wallPictureGeneration,
            state.profile.generation,
            state.textures != nullptr,
            std::move(drawSheet),
            state.WallResolution};
}

InspectPicture WallPictureOf(const AppState& state) {
    return PictureOf(state.wallPicture.get());
}

}  // namespace

// The reference is to the state's own copy, whose contents are replaced when the profile's
// generation, the configuration or the set of pictures held differs from the last call.
const InspectedSheets& SheetsToInspect(AppState& state) {
    const DesktopProfile& desktop = state.profile;
    AppState::InspectedFrom from{desktop.generation, state.config, {}};
    if (desktop.textures) from.pictures = desktop.textures->Held();
    if (state.inspectedFrom == from) return state.inspectedSheets;
    if (desktop.Camera()) {
        std::vector<InspectedSheet> sheets;
        for (std::size_t i = 0; i < desktop.profile.resolutions.size(); ++i)
            sheets.push_back(CameraSheet(desktop.profile, i, state.config, desktop.textures.get()));
        state.inspectedSheets = InspectedSheets(std::move(sheets));
    } else {
        state.inspectedSheets = InspectedSheets(state.config);
    }
    // Stored only after the sheets are built, so the key describes what inspectedSheets holds.
    state.inspectedFrom = std::move(from);
    return state.inspectedSheets;
}

void ShowInspectView(AppState& state, Platform& platform) {
    RearmEventZones(state.maze);
    state.viewMode = ViewMode::InspectView;
    // A pointer place or a drag left from an earlier showing would otherwise carry on in this one.
    state.inspect.model.pointer.reset();
    state.inspect.model.dragFrom.reset();
    SettleModel(state.inspect.model, SheetsToInspect(state), WallPictureOf(state), platform.ClientSize());
    state.inspect.model.frameWanted = true;
}

void DrawInspectView(AppState& state, Platform& platform) {
    DrawInspectFrame(state.inspect, SourceOf(state), platform);
}

void InspectPointerMoved(AppState& state, Size client, int px, int py) {
    if (state.viewMode != ViewMode::InspectView) return;
    PointerMoved(state.inspect.model, SheetsToInspect(state), WallPictureOf(state), client, px, py);
}

void InspectPointerLeft(AppState& state) {
    if (state.viewMode != ViewMode::InspectView) return;
    PointerLeft(state.inspect.model);
}

void InspectLeftButton(AppState& state, Size client, int px, int py, bool down) {
    if (state.viewMode != ViewMode::InspectView) return;
    if (down) {
        // The press counts as a move first, so the model knows the pointer's place even when no
        // move came before it.
        PointerMoved(state.inspect.model, SheetsToInspect(state), WallPictureOf(state), client, px, py);
        LeftButtonPressed(state.inspect.model, px, py);
    } else {
        LeftButtonReleased(state.inspect.model);
    }
}

void InspectWheel(AppState& state, Size client, int px, int py, int eighths) {
    if (state.viewMode != ViewMode::InspectView) return;
    WheelTurned(state.inspect.model, SheetsToInspect(state), WallPictureOf(state), client, px, py, eighths);
}

// Takes the state as non-const because SourceOf may have to describe the sheets again.
bool InspectFrameWanted(AppState& state) {
    return InspectFrameWanted(state.inspect, SourceOf(state));
}

void ReleaseInspectDrawing(AppState& state) {
    ReleaseInspectDrawing(state.inspect);
}

}  // namespace quillane
