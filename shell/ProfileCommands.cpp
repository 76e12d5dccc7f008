#include "shell/ProfileCommands.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "base/ShownText.h"
#include "gl/StateGuards.h"
#include "profile/BuiltinProfiles.h"
#include "shell/MenuMarks.h"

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

void ShowProfileErrors(Platform& platform, const std::string& errors) {
    platform.MessageBox(BoxOwner::MainWindow, "Profile Did Not Load\n" + errors, "Error", BoxIcon::Error);
}

void TakeProfile(AppState& state, Platform& platform, Profile profile, int builtin) {
    state.profile.profile = std::move(profile);
    state.profile.builtin = builtin;
    MarkGroupChoice(platform, MarkGroup::Profile, builtin);
}

}  // namespace

void SelectProfile(AppState& state, Platform& platform, int builtin) {
    const std::span<const BuiltinProfile> builtins = BuiltinProfiles();
    if (builtin < 0 || static_cast<std::size_t>(builtin) >= builtins.size()) return;
    NamedProfile named = ReadNamedProfile(builtins[static_cast<std::size_t>(builtin)].name);
    // The built-in profiles are checked by the tests; one that failed would keep the profile in use.
    if (!named.reading.profile) return;
    state.profile.file.clear();
    state.profile.watch.Clear();
    state.profile.failures.Clear();
    TakeProfile(state, platform, std::move(*named.reading.profile), builtin);
}

void OpenProfile(AppState& state, Platform& platform) {
    const std::optional<std::string> chosen = platform.OpenFileDialog("Open Profile", ProfileFilters());
    if (!chosen) return;
    const std::filesystem::path file = std::filesystem::absolute(*chosen);
    ProfileReading reading = ReadProfileFile(file);
    if (!reading.profile) {
        ShowProfileErrors(platform, ErrorsOf(reading, file));
        return;
    }
    state.profile.file = file;
    state.profile.watch.Clear();
    state.profile.watch.Add(file);
    state.profile.failures.Clear();
    TakeProfile(state, platform, std::move(*reading.profile), -1);
}

void ReloadChangedProfile(AppState& state, Platform& platform) {
    DesktopProfile& desktop = state.profile;
    const auto now = std::chrono::steady_clock::now();
    for (const std::filesystem::path& file : desktop.watch.TakeSettled()) {
        ProfileReading reading = ReadProfileFile(file);
        if (!reading.profile) {
            // The watch reports a file once it has held still for its settle time.
            desktop.failures.Failed(file, now - FileWatch::kSettleTime);
            continue;
        }
        desktop.failures.Loaded(file);
        desktop.profile = std::move(*reading.profile);
        state.redraw.Request();
    }
    // A broken version that has held still through the quiet period is read once more, and said.
    for (const std::filesystem::path& file : desktop.failures.Due(now)) {
        ProfileReading reading = ReadProfileFile(file);
        if (reading.profile) {
            desktop.failures.Loaded(file);
            desktop.profile = std::move(*reading.profile);
            state.redraw.Request();
            continue;
        }
        ShowProfileErrors(platform, ErrorsOf(reading, file) + "\nThe profile read last is kept.");
    }
}

std::size_t ProfileResolutionOf(const Profile& profile, int wallResolution) {
    const std::size_t wanted = static_cast<std::size_t>(std::max(wallResolution, 1)) - 1;
    return std::min(wanted, profile.resolutions.empty() ? 0 : profile.resolutions.size() - 1);
}

Result<BakedSheet> BakeDesktopSheet(AppState& state, int wallResolution, const SheetColours& colours) {
    DesktopProfile& desktop = state.profile;
    if (!state.wallPicture) return Fail("there is no picture to draw the sheet with");
    if (!desktop.textures) desktop.textures = std::make_unique<PieceTextures>();
    if (!desktop.textures->Has(PiecePicture::Wall) || desktop.wallGeneration != state.wallPictureGeneration) {
        desktop.textures->Set(PiecePicture::Wall, *state.wallPicture);
        desktop.wallGeneration = state.wallPictureGeneration;
    }
    ScopedViewportAndProjection keep;
    return BakeProfileSheet(desktop.profile, ProfileResolutionOf(desktop.profile, wallResolution), state.config,
                            *desktop.textures, state.render, colours);
}

}  // namespace quillane
