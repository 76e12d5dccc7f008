/*
 * Runs the engine view: a place in a map of cells, drawn by laying pieces cut from a baked sheet.
 * Each frame picks the sheet to lay, bakes it and remakes its texture only when stale, finds the
 * pieces visible from the place and draws them at a whole-number scale; split mode adds the 3D
 * drawing and the share of differing pixels. The caches live in the EngineDrawing, created by the
 * first frame and dropped by ReleaseEngineDrawing. When no sheet can be laid, the reason is kept
 * as text there and ends up in the status line.
 */
#include "shell/EngineViewing.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "base/Paths.h"
#include "base/ShownText.h"
#include "engine/CellView.h"
#include "engine/EngineView.h"
#include "hallway/EventZones.h"
#include "keys/KeyTable.h"
#include "profile/BuiltinProfiles.h"
#include "profile/ProfileBake.h"
#include "shell/Commands.h"
#include "shell/MenuMarks.h"
#include "shell/ProfileCommands.h"
#include "shell/SaveSheets.h"
#include "shell/StatusLine.h"

namespace quillane {

namespace {

// Between the two panes of the split mode.
constexpr int kPaneGap = 8;

// Engines cut each piece out: what no cell covers in a piece's rectangle is left clear.
RenderSettings BakeSettings(const RenderSettings& shown) {
    RenderSettings settings = shown;
    settings.TransparentBackground = true;
    settings.LayersOnly = false;
    return settings;
}

// Created on first use; the reference holds until ReleaseEngineDrawing, after which the next frame
// starts again with empty caches.
EngineDrawing& DrawingOf(AppState& state) {
    if (!state.engineDrawing) state.engineDrawing = std::make_unique<EngineDrawing>();
    return *state.engineDrawing;
}

Status LoadMap(AppState& state, const std::filesystem::path& file) {
    Result<CellMap> map = LoadCellMap(file);
    // Returning before any assignment keeps the earlier map, file and place when a file does not
    // load.
    if (!map) return map.failure();
    state.engineMap = std::move(*map);
    state.engineMapFile = file;
    state.enginePlace = state.engineMap.start;
    // The share worked out for this place was of the cells of the map before.
    if (state.engineDrawing) state.engineDrawing->comparedAt.reset();
    return {};
}

// Bakes the stand-in's sheet again when what it is baked from has changed. False (the reason kept)
// when there is nothing to draw.
bool BakedStandIn(AppState& state, EngineDrawing& drawing) {
    if (!drawing.profile) {
        NamedProfile named = ReadNamedProfile(kEngineViewProfile);
        if (!named.reading.profile) {
            drawing.failure = std::string("the built-in profile ") + kEngineViewProfile + " cannot be read";
            return false;
        }
        drawing.profile = std::move(*named.reading.profile);
    }
    // The flag is set before the files are tried, so a missing picture is not looked for again on
    // every frame, only after the drawing has been released.
    if (!drawing.surfacesLoaded) {
        drawing.surfacesLoaded = true;
        for (const auto& [which, file] : {std::pair{PiecePicture::Floor, "Data/floor.bmp"},
                                          std::pair{PiecePicture::Ceiling, "Data/ceiling.bmp"}}) {
            // Without its picture, a kind is not baked and its cells are not drawn.
            if (Result<TGLBMP> picture = LoadPicture(FindRelativeFile(file))) drawing.pictures.Set(which, *picture);
        }
    }
    const RenderSettings settings = BakeSettings(state.render);
    const std::size_t resolution = ProfileResolutionOf(*drawing.profile, state.WallResolution);
    // The settings compared are the adjusted ones from BakeSettings, not the user's own, so the
    // two overridden choices cannot make the sheet stale.
    if (drawing.baked && drawing.wallGeneration == state.wallPictureGeneration && drawing.settings == settings &&
        drawing.resolution == resolution)
        return true;
    if (!state.wallPicture) {
        drawing.failure = "no wall picture";
        return false;
    }
    // The old sheet goes before the new bake. If the bake fails, the empty optional makes the next
    // frame try again, although the fields below already match.
    drawing.baked.reset();
    drawing.pictures.Set(PiecePicture::Wall, *state.wallPicture);
    drawing.wallGeneration = state.wallPictureGeneration;
    drawing.settings = settings;
    drawing.resolution = resolution;
    // This count goes into the texture's stamp, so raising it is what makes SheetToLay replace the
    // texture.
    ++drawing.bakes;
    // The bake draws with the settings in the context: the view's own, then the program's again.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    ApplyRenderSettings(settings);
    Result<BakedSheet> baked = BakeProfileSheet(*drawing.profile, resolution, state.config, drawing.pictures, settings);
    // Settings and viewport are put back before the result is checked, so a failed bake leaves
    // them restored too.
    ApplyRenderSettings(state.render);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (!baked) {
        drawing.failure = "the sheet cannot be baked: " + baked.error();
        return false;
    }
    drawing.baked = std::move(*baked);
    return true;
}

// The sheet this frame lays, with the profile and pictures it was baked from.
struct LaidSheet {
    // These refer into the state and its EngineDrawing, so a LaidSheet is good for the current
    // frame only: a later bake or a release leaves them dangling.
    const Profile& profile;
    const BakedSheet& sheet;
    const PieceTextures& pictures;
};

// The sheet of the chosen camera profile, or the stand-in's under format 3, with its texture made
// again only for a sheet baked since. Nothing (the reason kept) when there is nothing to draw.
std::optional<LaidSheet> SheetToLay(AppState& state, EngineDrawing& drawing) {
    // Cleared first so that a failure leaves no pointer to a sheet that may since have been
    // replaced.
    drawing.sheet = nullptr;
    EngineSheetStamp stamp;
    const Profile* profile = nullptr;
    const PieceTextures* pictures = nullptr;
    if (state.profile.Camera()) {
        const Result<const BakedSheet*> shown = ShownDesktopSheet(state, SavedSheetColours(state));
        if (!shown) {
            drawing.failure = "the sheet cannot be baked: " + shown.error();
            return std::nullopt;
        }
        drawing.sheet = *shown;
        stamp = {true, state.profile.bakes};
        profile = &state.profile.profile;
        pictures = state.profile.textures.get();
    } else {
        if (!BakedStandIn(state, drawing)) return std::nullopt;
        drawing.sheet = &*drawing.baked;
        stamp = {false, drawing.bakes};
        profile = &*drawing.profile;
        pictures = &drawing.pictures;
    }
    if (!drawing.texture || drawing.textureOf != stamp) {
        // If making the new texture fails, none is left, and the next frame tries again even with
        // an unchanged stamp.
        drawing.texture.reset();
        Result<EngineSheetTexture> texture = EngineSheetTexture::Make(drawing.sheet->picture);
        if (!texture) {
            drawing.failure = "the sheet cannot be shown: " + texture.error();
            return std::nullopt;
        }
        drawing.texture.emplace(std::move(*texture));
        drawing.textureOf = stamp;
    }
    drawing.failure.clear();
    return LaidSheet{*profile, *drawing.sheet, *pictures};
}

void ShowStatus(AppState& state, Platform& platform, const std::string& text) {
    state.engineStatus = text;
    ShowStatusLine(state, platform);
}

std::string PlaceText(const AppState& state, const LaidSheet& laid) {
    std::string text = laid.profile.name + " " + laid.sheet.pieces.resolution.name + "  at " +
                       std::to_string(state.enginePlace.x) + "," + std::to_string(state.enginePlace.z) + " " +
                       kFacingLetters[static_cast<int>(state.enginePlace.facing)];
    if (!state.profile.Camera()) text = state.profile.profile.name + " is not a camera profile: " + text;
    return text;
}

// The share of the view's pixels that differ from the 3D drawing, worked out off-screen once for
// each place and sheet.
double ShareAt(AppState& state, EngineDrawing& drawing, const LaidSheet& laid, const std::vector<std::size_t>& visible) {
    // Only the last place is remembered, so stepping away and back works the share out again. An
    // empty comparedAt equals no place, which forces the first comparison.
    if (drawing.comparedAt == state.enginePlace && drawing.comparedSheet == drawing.textureOf) return drawing.share;
    const Result<TGLBMP> view = ComposeEngineView(laid.sheet.pieces, *drawing.texture, visible);
    const Result<TGLBMP> cells = ComposeCellsIn3D(laid.profile, laid.sheet.pieces, visible, laid.pictures, state.render);
    // If either picture cannot be composed the share counts as 1.0, shown as 100.00%, and is kept
    // like a real result.
    drawing.share = view && cells ? DifferingShare(*view, *cells) : 1.0;
    drawing.comparedAt = state.enginePlace;
    drawing.comparedSheet = drawing.textureOf;
    return drawing.share;
}

}  // namespace

void ShowEngineView(AppState& state, Platform& platform) {
    // An empty file name means no map has been read yet. If the bundled one does not load either,
    // the view mode stays as it was.
    if (state.engineMapFile.empty()) {
        if (Status loaded = LoadMap(state, JoinFixedName(ProgramDataDir(), kBundledMapName)); !loaded) {
            platform.MessageBox(BoxOwner::MainWindow, "Map Did Not Load\n" + loaded.error(), "Error", BoxIcon::Error);
            return;
        }
    }
    RearmEventZones(state.maze);
    state.viewMode = ViewMode::EngineView;
}

void ToggleEngineSplit(AppState& state, Platform& platform) {
    state.engineSplit = !state.engineSplit;
    MarkToggle(platform, MarkGroup::EngineSplitToggle, state.engineSplit);
}

void OpenMap(AppState& state, Platform& platform) {
    const std::optional<std::string> chosen =
        platform.OpenFileDialog("Open Map", {{"Maps in cells (*.txt)", "*.txt"}, {"All files", "*"}});
    if (!chosen) return;
    if (Status loaded = LoadMap(state, *chosen); !loaded) {
        platform.MessageBox(BoxOwner::MainWindow, "Map Did Not Load\n" + loaded.error(), "Error", BoxIcon::Error);
        return;
    }
    // LoadMap has just set the map's file name, so this does not load the bundled map over the
    // chosen one.
    ShowEngineView(state, platform);
}

bool ReadEngineKeys(AppState& state, KeyLatches& latches, const KeyState& keys) {
    bool moved = false;
    for (const KeyBinding& binding : KeysOf(KeyView::Engine).bindings) {
        latches.Read(binding, keys, [&] {
            // Any action other than the three tested turns right, so a new kind of binding in the
            // Engine key table needs its own case here.
            const MapMove move = binding.action == KeyAction::StepForward  ? MapMove::Forward
                                 : binding.action == KeyAction::StepBackward ? MapMove::Back
                                 : binding.action == KeyAction::TurnLeft     ? MapMove::TurnLeft
                                                                             : MapMove::TurnRight;
            // MakeMove stands first so that it still runs when an earlier key has already moved;
            // with the operands swapped, the short circuit would skip the later move.
            moved = MakeMove(state.engineMap, state.enginePlace, move) || moved;
        });
    }
    return moved;
}

void DrawEngineViewFrame(AppState& state, Platform& platform) {
    const Size client = platform.ClientSize();
    EngineDrawing& drawing = DrawingOf(state);
    glViewport(0, 0, client.width, client.height);
    // The whole window is cleared before a sheet is sought, so the margins are black and a failure
    // does not leave the last frame's view.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const std::optional<LaidSheet> laid = SheetToLay(state, drawing);
    if (!laid) {
        ShowStatus(state, platform, drawing.failure);
        return;
    }
    const PieceSheet& pieces = laid->sheet.pieces;
    const int width = pieces.resolution.viewWidth, height = pieces.resolution.viewHeight;
    const int panes = state.engineSplit ? 2 : 1;
    const int gap = panes > 1 ? kPaneGap : 0;
    // The largest whole scale that fits both ways, at least 1. For a 320x200 view split in a
    // 1300x700 window: (1300 - 8) / 640 = 2 and 700 / 200 = 3, so the scale is 2, each pane is
    // 640x400, left is 6 and bottom is 150.
    const int scale = std::max(1, std::min((client.width - gap) / (width * panes), client.height / height));
    const int shownWidth = width * scale, shownHeight = height * scale;
    // In a window too small for scale 1 the offsets stop at 0, so the view is cut at the right and
    // the top, GL counting from the bottom left.
    const int left = std::max(0, (client.width - panes * shownWidth - gap) / 2);
    const int bottom = std::max(0, (client.height - shownHeight) / 2);
    const std::vector<std::size_t> visible = VisiblePieces(pieces, state.engineMap, state.enginePlace);
    glViewport(left, bottom, shownWidth, shownHeight);
    DrawEngineView(pieces, *drawing.texture, visible);
    std::string status = PlaceText(state, *laid);
    if (state.engineSplit) {
        // A viewport does not confine a clear but the scissor box does, so drawing the right pane
        // cannot wipe the left one.
        glEnable(GL_SCISSOR_TEST);
        glScissor(left + shownWidth + gap, bottom, shownWidth, shownHeight);
        glViewport(left + shownWidth + gap, bottom, shownWidth, shownHeight);
        DrawCellsIn3D(laid->profile, pieces, visible, laid->pictures, state.render);
        // Scissoring is context state: left on, it would also cut the off-screen drawing in
        // ShareAt and the next frame's clear.
        glDisable(GL_SCISSOR_TEST);
        char share[32];
        // The share runs from 0 to 1, so 0.0123 is shown as 1.23.
        std::snprintf(share, sizeof share, "%.2f", ShareAt(state, drawing, *laid, visible) * 100.0);
        status += "   " + std::string(share) + "% of the pixels differ from 3D";
    }
    ShowStatus(state, platform, status);
    // The frame is the whole window's, as the other views leave it.
    glViewport(0, 0, client.width, client.height);
}

// Call this while the GL context is still current, since the drawing holds textures. The map, its
// file and the place stay in the state, so the view can resume where it was.
void ReleaseEngineDrawing(AppState& state) {
    if (!state.engineDrawing) return;
    state.engineDrawing->pictures.Release();
    state.engineDrawing.reset();
}

}  // namespace quillane
