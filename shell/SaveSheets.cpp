#include "shell/SaveSheets.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string_view>

#include "base/Paths.h"
#include "base/ShownText.h"
#include "gl/FrameBuffer.h"
#include "gl/StateGuards.h"
#include "hallway/HallwayScene.h"
#include "imageio/PictureFormats.h"
#include "profile/SheetMetadata.h"
#include "shell/Commands.h"
#include "shell/MenuMarks.h"
#include "shell/PlayFrames.h"
#include "shell/ProfileCommands.h"
#include "shell/SheetNames.h"
#include "shell/WallPicture.h"
#include "wallsheet/FrameCapture.h"
#include "wallsheet/SheetCapture.h"
#include "wallsheet/WallResolutions.h"
#include "wallsheet/WallSheet.h"

namespace quillane {

namespace fs = std::filesystem;

namespace {

// One entry per format, under the extension it is named by; BMP is offered first.
std::vector<FileFilter> SaveFilters() {
    std::vector<FileFilter> filters;
    for (const PictureFormatInfo& info : PictureFormats())
        if (Writable(info))
            filters.push_back({std::string(info.saveLabel), "*" + std::string(info.extensions.front().extension)});
    return filters;
}
std::string SaveDefaultExtension() {
    return std::string(FormatInfo(PictureFormat::Bmp).extensions.front().extension);
}

// The resolutions a save of every resolution writes: format 3's three, or each of a camera
// profile's (the Resolution menu's places stand for them in order).
std::vector<int> SavedResolutions(const AppState& state) {
    if (!state.profile.Camera()) return {kWallResolutionValues.begin(), kWallResolutionValues.end()};
    std::vector<int> resolutions;
    for (std::size_t i = 0; i < state.profile.profile.resolutions.size(); ++i)
        resolutions.push_back(static_cast<int>(i) + 1);
    return resolutions;
}

// A resolution as the user knows it: format 3's width ("640"), a camera profile's name ("176x120").
std::string ResolutionName(const AppState& state, int wallResolution) {
    if (!state.profile.Camera()) return std::to_string(WallResolutionOf(wallResolution).width);
    const Profile& profile = state.profile.profile;
    return profile.resolutions[ProfileResolutionOf(profile, wallResolution)].name;
}

// The quick saves of a resolution go to Data/640 (800, 1024), or a camera profile's to the
// folder of its resolution's name (Data/176x120).
fs::path QuickSaveFolder(const AppState& state, const fs::path& root, int wallResolution) {
    if (state.profile.Camera())
        return JoinFixedName(root, WallResolutionOf(Res640).quickSaveFolder).parent_path() /
               ResolutionName(state, wallResolution);
    return JoinFixedName(root, WallResolutionOf(wallResolution).quickSaveFolder);
}

// How the desktop writes its pictures: JPEG at the configuration's jpgquality.
EncodeOptions SaveEncoding(const AppState& state) {
    EncodeOptions encoding;
    encoding.jpegQuality = state.config.jpgquality;
    return encoding;
}

// The files a save under `file` writes for a wall of `frames` frames: `file` itself for a still
// wall, else each frame's (brick_640_03.png).
std::vector<std::string> FrameFiles(const std::string& file, int frames) {
    std::vector<std::string> files;
    for (int index = 0; index < frames; ++index) files.push_back(FrameSheetPath(file, {index, frames}).string());
    return files;
}

// What a save wrote of a sheet, as its metadata describes it: its size and, for a camera profile,
// where its pieces lie.
struct SavedSheet {
    int width = 0;
    int height = 0;
    std::optional<PieceSheet> pieces;
};

SavedSheet SavedSheetOf(const TGLBMP& picture, std::optional<PieceSheet> pieces) {
    return {static_cast<int>(picture.Width), static_cast<int>(picture.Height), std::move(pieces)};
}

// Draws the sheet of `wallResolution` off-screen at its exact size and writes it. The window's
// viewport and projection, and the resolution the user chose, stay as they were.
Result<SavedSheet> SaveSheetOf(AppState& state, int wallResolution, const std::string& file) {
    if (!state.textures) return Fail("there is no picture to draw the sheet with");
    if (FormatOfName(file) == PictureFormat::Jpeg) {
        if (state.render.LayersOnly)
            return Fail(
                "JPEG cannot hold transparency, and sheets of the layers alone need it. Save the sheet as "
                "PNG or BMP, or switch Layers Only off in the View Options menu.");
        if (state.render.TransparentBackground)
            return Fail(
                "JPEG cannot hold transparency. Save the sheet as PNG or BMP, or choose a colour in the "
                "Background menu instead of Transparent.");
    }
    const std::optional<PictureFormat> format = FormatOfName(file);
    const bool clear = state.render.LayersOnly || state.render.TransparentBackground;
    if (state.palette && clear && format && FormatInfo(*format).holdsPalette &&
        !FormatInfo(*format).holdsPaletteTransparency) {
        const std::string name(FormatInfo(*format).name);
        if (state.render.LayersOnly)
            return Fail("A " + name +
                        " sheet in a palette cannot hold transparency, and sheets of the layers alone need it. Save "
                        "the sheet as PNG, or choose No Palette in the File menu.");
        return Fail("A " + name +
                    " sheet in a palette cannot hold transparency. Save the sheet as PNG, choose No Palette in the "
                    "File menu, or choose a colour in the Background menu instead of Transparent.");
    }
    if (state.profile.Camera()) {
        Result<BakedSheet> baked = BakeDesktopSheet(state, wallResolution, SavedSheetColours(state));
        if (!baked) return Fail(baked.error());
        if (Status saved = SavePicture(baked->picture, file, SaveEncoding(state)); !saved) return Fail(saved.error());
        return SavedSheetOf(baked->picture, std::move(baked->pieces));
    }
    const Result<TGLBMP> sheet = DrawSheetAsSaved(state, wallResolution);
    if (!sheet) return Fail(sheet.error());
    if (Status saved = SavePicture(*sheet, file, SaveEncoding(state)); !saved) return Fail(saved.error());
    return SavedSheetOf(*sheet, std::nullopt);
}

// The metadata of the sheet saved as `file`, frame `frame` of the wall saved under `wallFile`
// (FrameFiles): what render writes beside the same sheet drawn with the same settings.
std::string SheetMetadataOf(const AppState& state, MetadataFormat format, int wallResolution,
                            const std::string& wallFile, SheetFrame frame, const std::string& file,
                            const SavedSheet& saved) {
    SheetImage image{fs::path(file).filename().string(),
                     saved.width,
                     saved.height,
                     ClearsToTransparent(state.render),
                     state.laidLayers,
                     state.render.LayersOnly,
                     {}};
    if (frame.count > 1) {
        const std::span<const std::uint32_t> durations = state.playback.Leader()->frames.Durations();
        image.frames.durationsMs.assign(durations.begin(), durations.end());
        for (const std::string& frameFile : FrameFiles(wallFile, frame.count))
            image.frames.files.push_back(fs::path(frameFile).filename().string());
        image.frames.shown = frame.index;
    }
    if (!saved.pieces) return SheetMetadataJson(format, wallResolution, image);
    const Profile& profile = state.profile.profile;
    return PieceSheetMetadataJson(format, profile, ProfileResolutionOf(profile, wallResolution), *saved.pieces, image);
}

// The hallway frame at the client size, drawn off-screen; the window's viewport and projection
// are left as they were.
Status SaveHallwayFrame(const AppState& state, Size client, const std::string& file) {
    if (!state.textures) return Fail("there is no picture to draw the view with");
    if (client.width <= 0 || client.height <= 0) return Fail("the window has no size");
    ScopedViewportAndProjection keep;
    FrameBuffer target(client.width, client.height);
    if (!target.Complete()) return Fail("no off-screen buffer of the window's size");
    ResizeHallway(client.width, client.height);
    DrawHallway(state.maze, state.viewer, *state.textures, state.render.FilterIndex);
    const Result<TGLBMP> frame = CaptureViewport();
    if (!frame) return Fail(frame.error());
    return SavePicture(*frame, file, SaveEncoding(state));
}

void ShowSaveError(Platform& platform, const std::string& text) {
    platform.MessageBox(BoxOwner::MainWindow, text, "Error", BoxIcon::Error);
}

std::string SaveFailureText(const std::string& file, const Status& status) {
    return ShownText(file) + " could not be saved: " + status.error();
}

// The name a save dialog offers: the picture's name and what the file holds, with the extension
// saved last.
std::string SuggestedName(const AppState& state, const std::string& what) {
    const std::string picture = state.OpenPicture.empty() ? "wall2" : state.OpenPicture.stem().string();
    return picture + "_" + what + state.LastSaveExtension;
}

// The name a sheet's save dialog offers: a camera profile's named as render names it
// (brick_classic-4x5_176x120.png).
std::string SuggestedSheetName(const AppState& state, int wallResolution) {
    const std::string resolution = ResolutionName(state, wallResolution);
    return SuggestedName(state, state.profile.Camera() ? state.profile.profile.name + "_" + resolution : resolution);
}

bool IsOpenPicture(const AppState& state, const fs::path& file) {
    std::error_code error;
    return !state.OpenPicture.empty() && fs::equivalent(file, state.OpenPicture, error);
}

// Asks for the file to save to until the user gives one that may be written, or cancels; a wall
// of several frames is saved under each frame's name of it. The open picture is never offered up
// for replacing; any other existing file only when the user says so, a sheet's metadata beside it
// (`sheets`: what is saved are sheets, not a picture of the hallway) as well.
std::optional<std::string> ChooseSaveFile(AppState& state, Platform& platform, const SaveDialogRequest& request,
                                          int frames, bool sheets) {
    for (;;) {
        std::optional<std::string> chosen = platform.SavePictureDialog(SaveFilters(), SaveDefaultExtension(), request);
        if (!chosen) return std::nullopt;
        const std::vector<std::string> files = FrameFiles(*chosen, frames);
        const auto open = std::find_if(files.begin(), files.end(),
                                       [&](const std::string& file) { return IsOpenPicture(state, file); });
        if (open != files.end()) {
            ShowSaveError(platform,
                          ShownText(*open) + " is the picture that is open. Choose another name for the sheet.");
            continue;
        }
        // What the save replaces: its files, and a sheet's metadata when it is written beside it.
        std::vector<std::string> replaced = files;
        if (sheets && state.sheetMetadata)
            for (const std::string& file : files) replaced.push_back(MetadataFileOf(file).string());
        const auto existing = std::find_if(replaced.begin(), replaced.end(), [](const std::string& file) {
            std::error_code error;
            return fs::exists(file, error);
        });
        const char* others = frames > 1 ? " and the other frames' sheets?" : "?";
        if (existing != replaced.end() &&
            !platform.AskYesNo(ShownText(*existing) + " already exists. Replace it" + others, "Save As")) {
            continue;
        }
        const std::string extension = fs::path(*chosen).extension().string();
        if (!extension.empty()) state.LastSaveExtension = extension;
        return chosen;
    }
}

// What the window says after a save: "Saved wall_640.bmp, wall_800.bmp in /home/me/walls", the
// files in the order written and those of one folder together; nothing when none was written.
void ShowSaved(Platform& platform, const std::vector<fs::path>& files) {
    if (files.empty()) return;
    std::string note = "Saved ";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const fs::path folder = files[i].parent_path();
        note += ShownPath(files[i].filename());
        const bool folderEnds = i + 1 == files.size() || files[i + 1].parent_path() != folder;
        if (folderEnds)
            note += " in " + ShownPath(folder) + (i + 1 == files.size() ? "" : "; ");
        else
            note += ", ";
    }
    platform.ShowPassingNote(note);
}

// Saves through `save`, shows the failure in a box and adds what was written to `written`.
void SaveReportingFailure(Platform& platform, const std::string& file, const Status& saved,
                          std::vector<fs::path>& written) {
    if (saved)
        written.push_back(fs::absolute(file));
    else
        ShowSaveError(platform, SaveFailureText(file, saved));
}

// Saves the sheet of `wallResolution` of every frame of the wall under its frame's name of `file`
// (a still wall's under `file`), with its metadata beside it when the Profile menu asks for it,
// telling `saved` how each file went.
void SaveSheetFrames(AppState& state, Platform& platform, int wallResolution, const std::string& file,
                     const std::function<void(const std::string&, const Status&)>& saved) {
    const Status played = ForEachWallFrame(state, platform, [&](SheetFrame frame) {
        const std::string named = FrameSheetPath(file, frame).string();
        const Result<SavedSheet> sheet = SaveSheetOf(state, wallResolution, named);
        if (!sheet) {
            saved(named, Fail(sheet.error()));
            return;
        }
        saved(named, {});
        if (!state.sheetMetadata) return;
        const std::string json =
            SheetMetadataOf(state, *state.sheetMetadata, wallResolution, file, frame, named, *sheet);
        saved(MetadataFileOf(named).string(), WriteSheetMetadata(named, json));
    });
    if (!played) saved(file, played);
}

}  // namespace

SheetColours SavedSheetColours(const AppState& state) {
    return {state.palette ? &*state.palette : nullptr, Dither::None};
}

Result<TGLBMP> DrawSheetAsSaved(const AppState& state, int wallResolution) {
    if (!state.textures) return Fail("there is no picture to draw the sheet with");
    ScopedViewportAndProjection keep;
    return RenderSheet(state.config, wallResolution, *SheetTextures(state), state.render.FilterIndex,
                       SheetLayout(state.render), SavedSheetColours(state));
}

void SelectSheetMetadata(AppState& state, Platform& platform, int choice) {
    if (choice == kNoMetadataChoice)
        state.sheetMetadata.reset();
    else
        state.sheetMetadata = MetadataFormatOfChoice(choice);
    MarkGroupChoice(platform, MarkGroup::SheetMetadata, choice);
}

void SaveWallSheet(AppState& state, Platform& platform) {
    const bool hallway = state.viewMode == ViewMode::HallwayView;
    const SaveDialogRequest request =
        hallway ? SaveDialogRequest{"Save Hallway View As", SuggestedName(state, "hallway")}
                : SaveDialogRequest{"Save " + ResolutionName(state, state.WallResolution) + " Sheet As",
                                    SuggestedSheetName(state, state.WallResolution)};
    // The hallway is saved as it is on screen; a sheet with every frame of a moving wall.
    std::optional<std::string> chosen =
        ChooseSaveFile(state, platform, request, hallway ? 1 : WallFrameCount(state), !hallway);
    if (!chosen) return;
    std::vector<fs::path> written;
    const auto report = [&](const std::string& file, const Status& saved) {
        SaveReportingFailure(platform, file, saved, written);
    };
    if (hallway)
        report(*chosen, SaveHallwayFrame(state, platform.ClientSize(), *chosen));
    else
        SaveSheetFrames(state, platform, state.WallResolution, *chosen, report);
    ShowSaved(platform, written);
}

void SaveAllResolutions(AppState& state, Platform& platform) {
    std::vector<fs::path> written;
    const std::vector<int> resolutions = SavedResolutions(state);
    for (int wallResolution : resolutions) {
        const SaveDialogRequest request{"Save In All Resolutions: " + ResolutionName(state, wallResolution) +
                                            " Sheet (" + std::to_string(wallResolution) + " of " +
                                            std::to_string(resolutions.size()) + ")",
                                        SuggestedSheetName(state, wallResolution)};
        std::optional<std::string> chosen = ChooseSaveFile(state, platform, request, WallFrameCount(state), true);
        if (!chosen) continue;
        SaveSheetFrames(state, platform, wallResolution, *chosen, [&](const std::string& file, const Status& saved) {
            SaveReportingFailure(platform, file, saved, written);
        });
    }
    ShowSaved(platform, written);
}

void QuickSaveForAll(AppState& state, Platform& platform) {
    const fs::path root = QuickSaveRoot(state.ProgramDir);
    const std::vector<int> resolutions = SavedResolutions(state);
    for (int wallResolution : resolutions) {
        // One level only: without a Data folder beside the program nothing is made (and the saves
        // below say so).
        std::error_code ignored;
        fs::create_directory(QuickSaveFolder(state, root, wallResolution), ignored);
    }
    // Names are numbered by the first folder alone.
    const fs::path firstFolder = QuickSaveFolder(state, root, resolutions.front());
    const int frames = WallFrameCount(state);
    // A moving wall's name is taken when its first frame's is.
    std::optional<std::string> name =
        ChooseQuickSaveName(state.config, state.LoadedImageName, [&](const std::string& candidate) {
            const fs::path sheet = firstFolder / FrameSheetPath(candidate, {0, frames});
            std::error_code error;
            return fs::exists(sheet, error) || (state.sheetMetadata && fs::exists(MetadataFileOf(sheet), error));
        });
    if (!name) {
        ShowSaveError(platform, "Every quick-save name is taken in " + ShownPath(firstFolder) + ".");
        return;
    }
    std::string failures;
    std::vector<fs::path> written;
    for (int wallResolution : resolutions) {
        const std::string file = (QuickSaveFolder(state, root, wallResolution) / *name).string();
        SaveSheetFrames(state, platform, wallResolution, file, [&](const std::string& frameFile, const Status& saved) {
            if (saved) {
                // For users who start the program from a terminal: quick saves show no box.
                std::printf("%s\n", ShownText(frameFile).c_str());
                std::fflush(stdout);
                written.push_back(fs::absolute(frameFile));
            } else {
                failures += (failures.empty() ? "" : "\n") + SaveFailureText(frameFile, saved);
            }
        });
    }
    ShowSaved(platform, written);
    if (!failures.empty()) ShowSaveError(platform, failures);
}

}  // namespace quillane
