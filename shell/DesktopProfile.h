#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <optional>

#include "base/FileWatch.h"
#include "imageio/PaletteFile.h"
#include "profile/ProfileBake.h"
#include "scene/RenderSettings.h"
#include "wallsheet/SheetCapture.h"

namespace quillane {

// The profile the desktop makes its sheets for (Profile menu): a built-in one, or a file the user
// opened, which is watched and read again when another program saves it.
// What the shown sheet of a camera profile is baked from: it is baked again when any of them
// changes, and only then (a redraw alone, a turn in the engine view, bakes nothing).
struct ShownSheetSource {
    unsigned profileGeneration = 0;
    unsigned wallGeneration = 0;
    RenderSettings settings;
    int wallResolution = 0;
    std::optional<ColourPalette> palette;
    Dither dither = Dither::None;
    bool operator==(const ShownSheetSource&) const = default;
};

struct DesktopProfile {
    // The profile read last without errors; format 3 at start.
    Profile profile;
    // Its place among the built-in profiles, or -1 for a file.
    int builtin = 0;
    std::filesystem::path file;
    // The files of the floor, ceiling and door pictures opened (File menu), by PiecePicture; the
    // wall's is the wall picture's and stays empty here.
    std::array<std::filesystem::path, kPiecePictureCount> pictureFiles;
    // The profile file and those pictures, read again when another program saves them.
    FileWatch watch;
    // Versions of those files that did not read, reported once each (as the picture's are).
    BrokenVersions failures;
    // The pictures a camera profile's pieces are drawn with, made on the GL context when first
    // needed; the wall's from the wall picture of `wallGeneration`.
    std::unique_ptr<PieceTextures> textures;
    unsigned wallGeneration = 0;
    bool wallLayersAlone = false;  // whether the wall's texture is of the layers alone (Layers Only)
    // Counts the changes of the profile and of the piece pictures.
    unsigned generation = 0;
    // The sheet the wall view and the engine view show (ShownDesktopSheet), what it was baked
    // from, and how many times it has been baked.
    std::optional<BakedSheet> shown;
    ShownSheetSource shownFrom;
    unsigned bakes = 0;

    DesktopProfile();
    ~DesktopProfile();
    DesktopProfile(const DesktopProfile&) = delete;
    DesktopProfile& operator=(const DesktopProfile&) = delete;

    bool Camera() const { return profile.geometry == ProfileGeometry::Camera; }
};

}  // namespace quillane
