/*
 * Chooses the profile that sheets are made for, follows its files on disk and bakes its sheets. A
 * profile or piece picture, whether chosen or read again by the watch, replaces the current one
 * only after it has loaded, and each replacement raises `generation`. ShownDesktopSheet compares
 * that number, the wall picture's generation and the drawing settings with those of its last bake,
 * and bakes again on a difference. Code that changes the profile or a piece texture must therefore
 * raise `generation`, or the old sheet stays on show.
 */
#include "shell/ProfileCommands.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>

#include "base/ShownText.h"
#include "gl/StateGuards.h"
#include "imageio/PictureLoader.h"
#include "profile/BuiltinProfiles.h"
#include "shell/Commands.h"
#include "shell/MenuMarks.h"
#include "shell/SettingsCommands.h"
#include "shell/WallPicture.h"

namespace quillane {

namespace {

std::vector<FileFilter> ProfileFilters() {
    return {{"Profiles (*.toml)", "*.toml"}, {"All Files (*)", "*"}};
}

// Every error of a reading, one a line, after the file's name.
std::string ErrorsOf(const ProfileReading& reading, const std::filesystem::path& file) {
    const Result<Profile> profile = ProfileOf(reading, ShownPath(file.filename()));
    return profile ? std::string() : profile.error();
}

std::string DidNotRead(const ProfileReading& reading, const std::filesystem::path& file) {
    return "Profile Did Not Load\n" + ErrorsOf(reading, file);
}

// The profile file and the piece pictures opened, as the watch follows them.
void WatchProfileFiles(DesktopProfile& desktop) {
    desktop.watch.Clear();
    desktop.failures.Clear();
    if (!desktop.file.empty()) desktop.watch.Add(desktop.file);
    for (const std::filesystem::path& picture : desktop.pictureFiles)
        if (!picture.empty()) desktop.watch.Add(picture);
}

// The textures are made at first use, so other code here reaches them through this function and
// not through the pointer, which may still be null.
PieceTextures& TexturesOf(DesktopProfile& desktop) {
    if (!desktop.textures) desktop.textures = std::make_unique<PieceTextures>();
    return *desktop.textures;
}

// Which piece picture `file` is, if it is one.
std::optional<PiecePicture> PictureOfFile(const DesktopProfile& desktop, const std::filesystem::path& file) {
    // Kinds with no picture opened hold an empty path, which an empty `file` would otherwise
    // match.
    for (int which = 0; which < kPiecePictureCount; ++which)
        if (!file.empty() && desktop.pictureFiles[static_cast<std::size_t>(which)] == file) return PiecePicture(which);
    return std::nullopt;
}

// Reads a watched file again and takes what it holds: the profile or a piece picture. The failure
// is what to say about the version that did not read.
Status ReadWatchedFile(DesktopProfile& desktop, const std::filesystem::path& file) {
    if (const std::optional<PiecePicture> which = PictureOfFile(desktop, file)) {
        const Result<TGLBMP> picture = LoadPicture(file);
        if (!picture) return Fail(DidNotLoad(file, picture.error()));
        TexturesOf(desktop).Set(*which, *picture);
        ++desktop.generation;
        return {};
    }
    // A watched file that is not a piece picture is taken to be the profile. The profile in use is
    // replaced only after the reading has produced one.
    ProfileReading reading = ReadProfileFile(file);
    if (!reading.profile) return Fail(DidNotRead(reading, file) + "\nThe profile read last is kept.");
    desktop.profile = std::move(*reading.profile);
    ++desktop.generation;
    return {};
}

// The Resolution menu offers the profile's resolutions: format 3's items as the table has them, or
// one for each of a camera profile's, by its name, the rest hidden. A current resolution the
// profile lacks becomes its last.
void NameResolutionItems(AppState& state, Platform& platform) {
    const DesktopProfile& desktop = state.profile;
    const int count = desktop.Camera() ? static_cast<int>(desktop.profile.resolutions.size()) : kWallResolutionCount;
    for (const MenuCommand& command : kMenuCommands) {
        if (command.action != Action::SelectWallResolution) continue;
        // Places count from 1 and the list from 0, hence the - 1 below. With three resolutions,
        // place 3 takes the name at index 2, while place 4 is hidden and keeps the table's caption
        // without touching the list.
        const int place = command.argument;
        const bool shown = place <= count;
        const std::string caption =
            desktop.Camera() && shown
                ? "Walls For " + desktop.profile.resolutions[static_cast<std::size_t>(place) - 1].name + " Res"
                : std::string(command.caption);
        platform.SetMenuItem(command.id, caption, shown);
    }
    if (state.WallResolution > count) SelectWallResolution(state, platform, count);
}

// The step shared by choosing and opening a profile; callers set `file` and the watch beforehand.
// The menu items are named last because they are read from the profile just stored.
void TakeProfile(AppState& state, Platform& platform, Profile profile, int builtin) {
    state.profile.profile = std::move(profile);
    state.profile.builtin = builtin;
    ++state.profile.generation;
    MarkGroupChoice(platform, MarkGroup::Profile, builtin);
    NameResolutionItems(state, platform);
}

}  // namespace

void SelectProfile(AppState& state, Platform& platform, int builtin) {
    const std::span<const BuiltinProfile> builtins = BuiltinProfiles();
    if (builtin < 0 || static_cast<std::size_t>(builtin) >= builtins.size()) return;
    NamedProfile named = ReadNamedProfile(builtins[static_cast<std::size_t>(builtin)].name);
    // The built-in profiles are checked by the tests; one that failed would keep the profile in use.
    if (!named.reading.profile) return;
    // The path is cleared before the watch is rebuilt, so a profile file opened earlier can no
    // longer replace the built-in one when it is saved. Piece pictures stay in use and stay
    // watched.
    state.profile.file.clear();
    WatchProfileFiles(state.profile);
    TakeProfile(state, platform, std::move(*named.reading.profile), builtin);
}

void OpenProfile(AppState& state, Platform& platform) {
    const std::optional<std::string> chosen = platform.OpenFileDialog("Open Profile", ProfileFilters());
    if (!chosen) return;
    // An absolute path keeps naming the same file for the watch even if the working folder
    // changes.
    const std::filesystem::path file = std::filesystem::absolute(*chosen);
    ProfileReading reading = ReadProfileFile(file);
    if (!reading.profile) {
        platform.ShowMessage(DidNotRead(reading, file));
        return;
    }
    state.profile.file = file;
    WatchProfileFiles(state.profile);
    // -1 is no built-in's place: SelectProfile accepts places from 0 only.
    TakeProfile(state, platform, std::move(*reading.profile), -1);
}

void OpenPiecePicture(AppState& state, Platform& platform, PiecePicture which) {
    std::string kind(kPiecePictureNames[static_cast<std::size_t>(which)]);
    // std::toupper is defined only for unsigned char values and EOF, so a plain char, which may be
    // negative, is converted first. A name such as \"floor\" gives the title \"Open Floor
    // Picture\".
    kind.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(kind.front())));
    const std::string title = "Open " + kind + " Picture";
    const std::optional<std::string> chosen = platform.OpenFileDialog(title, PictureOpenFilters());
    if (!chosen) return;
    const std::filesystem::path file = std::filesystem::absolute(*chosen);
    const Result<TGLBMP> picture = LoadPicture(file);
    if (!picture) {
        platform.ShowMessage(DidNotLoad(file, picture.error()));
        return;
    }
    // The new texture and the raised generation make the next shown sheet bake again. The path has
    // to be stored before the watch is rebuilt, since the watch takes its files from
    // `pictureFiles`.
    TexturesOf(state.profile).Set(which, *picture);
    ++state.profile.generation;
    state.profile.pictureFiles[static_cast<std::size_t>(which)] = file;
    WatchProfileFiles(state.profile);
}

void ReloadChangedProfile(AppState& state, Platform& platform) {
    DesktopProfile& desktop = state.profile;
    const auto now = std::chrono::steady_clock::now();
    // The first read of a changed file is silent on failure, because a program may still be
    // writing it. Only the loop over due failures shows a message.
    for (const std::filesystem::path& file : desktop.watch.TakeSettled()) {
        if (!ReadWatchedFile(desktop, file)) {
            // The watch reports a file once it has held still for its settle time.
            desktop.failures.Failed(file, now - FileWatch::kSettleTime);
            continue;
        }
        desktop.failures.Loaded(file);
        // A new profile may have fewer resolutions or other names. After a piece picture this only
        // repeats the same captions.
        NameResolutionItems(state, platform);
        state.redraw.Request();
    }
    // A broken version that has held still through the quiet period is read once more, and said.
    for (const std::filesystem::path& file : desktop.failures.Due(now)) {
        // This second read can succeed where the first failed, and the result is then taken just
        // as in the loop above.
        const Status read = ReadWatchedFile(desktop, file);
        if (read) {
            desktop.failures.Loaded(file);
            NameResolutionItems(state, platform);
            state.redraw.Request();
            continue;
        }
        platform.ShowMessage(read.error());
    }
}

std::size_t ProfileResolutionOf(const Profile& profile, int wallResolution) {
    // A value below 1 counts as 1, so the subtraction cannot wrap round. With three resolutions, 5
    // gives index 4, cut to 2 by the line below; an empty list gives 0.
    const std::size_t wanted = static_cast<std::size_t>(std::max(wallResolution, 1)) - 1;
    return std::min(wanted, profile.resolutions.empty() ? 0 : profile.resolutions.size() - 1);
}

Result<BakedSheet> BakeDesktopSheet(AppState& state, int wallResolution, const SheetColours& colours) {
    DesktopProfile& desktop = state.profile;
    if (!state.wallPicture) return Fail("there is no picture to draw the sheet with");
    PieceTextures& textures = TexturesOf(desktop);
    // The sheets of Layers Only are drawn with the layers alone, as format 3's (SheetTextures).
    const bool layersAlone = state.render.LayersOnly && state.layerTextures;
    // The wall texture is kept between bakes and set again only if it is absent, the wall picture
    // has changed, or the choice between the whole wall and the layers alone has. Baking several
    // resolutions of one wall thus sets it once.
    if (!textures.Has(PiecePicture::Wall) || desktop.wallGeneration != state.wallPictureGeneration ||
        desktop.wallLayersAlone != layersAlone) {
        if (layersAlone) {
            const Result<TGLBMP> alone = LayersAlone(state);
            // Returning here leaves the recorded generation and layer choice as they were, so the
            // next bake tries again instead of taking the old texture for current.
            if (!alone) return Fail(alone.error());
            // The layers alone keep their alpha, unlike the whole wall picture, which is set with
            // the default.
            textures.Set(PiecePicture::Wall, *alone, WallAlpha::Kept);
        } else {
            textures.Set(PiecePicture::Wall, *state.wallPicture);
        }
        desktop.wallGeneration = state.wallPictureGeneration;
        desktop.wallLayersAlone = layersAlone;
    }
    // The guard needs a name: it lives until the return value has been made and then puts the
    // viewport and projection back. An unnamed temporary would end before the bake.
    ScopedViewportAndProjection keep;
    return BakeProfileSheet(desktop.profile, ProfileResolutionOf(desktop.profile, wallResolution), state.config,
                            textures, state.render, colours);
}

Result<const BakedSheet*> ShownDesktopSheet(AppState& state, const SheetColours& colours) {
    DesktopProfile& desktop = state.profile;
    // What the kept sheet was made from, gathered before baking so that it can be compared as one
    // value. The palette is copied in, so a later change to the caller's colours is noticed.
    ShownSheetSource source;
    source.profileGeneration = desktop.generation;
    source.wallGeneration = state.wallPictureGeneration;
    source.settings = state.render;
    source.wallResolution = state.WallResolution;
    if (colours.palette) source.palette = *colours.palette;
    source.dither = colours.dither;
    if (desktop.shown && desktop.shownFrom == source) return &*desktop.shown;
    // The old sheet is dropped before the bake, so a failure leaves none to be returned by mistake
    // and the next call bakes again. This also ends the life of a pointer returned earlier.
    desktop.shown.reset();
    ++desktop.bakes;
    Result<BakedSheet> baked = BakeDesktopSheet(state, state.WallResolution, colours);
    if (!baked) return Fail(baked.error());
    desktop.shown = std::move(*baked);
    // Stored only beside a finished sheet, so a match in a later call refers to the sheet now
    // held.
    desktop.shownFrom = std::move(source);
    return &*desktop.shown;
}

}  // namespace quillane
