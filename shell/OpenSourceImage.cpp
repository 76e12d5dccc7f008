#include "shell/OpenSourceImage.h"

#include <chrono>
#include <filesystem>

#include "base/ShownText.h"
#include "imageio/GLBMP.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"
#include "shell/Commands.h"
#include "shell/PlayFrames.h"
#include "shell/SheetNames.h"
#include "shell/WallPicture.h"

namespace quillane {

namespace {

// A watched picture is read again within the budget the user accepted when opening it.
PictureLimits LimitsOf(const AppState& state) {
    PictureLimits limits;
    limits.pixelBudget = state.pictureBudget;
    return limits;
}

// "PICTURE is W × H (N megapixels) and needs about M of memory. Open it anyway?"
std::string LargePictureQuestion(const std::filesystem::path& file, PictureDimensions size) {
    return ShownPath(file.filename()) + " is " + std::to_string(size.width) + " \u00d7 " + std::to_string(size.height) +
           " (" + MegapixelsText(size.Pixels()) + ") and needs about " + ByteAmountText(OpeningBytes(size)) +
           " of memory. Open it anyway?";
}

}  // namespace

void OpenSourceImage(AppState& state, Platform& platform) {
    std::optional<std::string> chosen = platform.OpenPictureDialog(PictureOpenFilters());
    if (chosen) OpenSourceImageFile(state, platform, *chosen);
}

void OpenRecentPicture(AppState& state, Platform& platform, int index) {
    const std::vector<std::filesystem::path> recent = platform.RecentPictures();
    if (index >= 0 && static_cast<std::size_t>(index) < recent.size()) {
        OpenSourceImageFile(state, platform, recent[static_cast<std::size_t>(index)].string());
    }
}

std::vector<std::filesystem::path> WithOpenedPicture(std::vector<std::filesystem::path> recent,
                                                     const std::filesystem::path& opened) {
    std::erase(recent, opened);
    recent.insert(recent.begin(), opened);
    if (recent.size() > static_cast<std::size_t>(kRecentPictureCount)) recent.resize(kRecentPictureCount);
    return recent;
}

bool OpenSourceImageFile(AppState& state, Platform& platform, const std::string& path) {
    const std::filesystem::path absolute = std::filesystem::absolute(path);
    platform.StartDialogsIn(absolute.parent_path());
    // A picture beyond the budget costs more memory than most machines can spare: the user decides
    // once its size is known, before the rest of it is read.
    PictureLimits unbounded;
    unbounded.pixelBudget = UINT64_MAX;
    Result<PictureFile> file = ReadPictureFile(path, unbounded);
    if (!file) {
        platform.ShowMessage(DidNotLoad(path, file.error()));
        return false;
    }
    const PictureDimensions size = file->dimensions;
    const bool withinBudget = CheckPixelBudget(size, kDefaultPixelBudget).ok();
    if (!withinBudget && !platform.AskYesNo(LargePictureQuestion(path, size), "Open Picture")) return false;
    // The frames of a moving picture count together: within the budget, or the size agreed to.
    PictureLimits agreed;
    agreed.pixelBudget = withinBudget ? kDefaultPixelBudget : size.Pixels();
    Result<TGLBMP> picture = TakeFrames(state, absolute, std::move(*file), agreed);
    if (!picture) {
        platform.ShowMessage(DidNotLoad(path, picture.error()));
        return false;
    }
    if (state.config.quicksaveusesfilename) state.LoadedImageName = PictureBaseName(path);
    state.OpenPicture = path;
    state.pictureBudget = agreed.pixelBudget;
    state.pictureAsRead = std::move(*picture);
    if (Status composed = ComposeWallTexture(state, platform); !composed) {
        platform.ShowMessage("Layers Removed\n" + composed.error());
        state.layers.clear();
        state.layerPictures.clear();
        // Without layers there is nothing that can fail to fit.
        static_cast<void>(ComposeWallTexture(state, platform));
    }
    FollowPictureFiles(state);
    platform.SetRecentPictures(WithOpenedPicture(platform.RecentPictures(), absolute));
    return true;
}

void ReloadChangedPicture(AppState& state, Platform& platform) {
    const auto now = std::chrono::steady_clock::now();
    bool reread = false;
    for (const std::filesystem::path& file : state.pictureWatch.TakeSettled()) {
        Result<TGLBMP> picture = LoadFrames(state, file, LimitsOf(state));
        if (!picture) {
            // The watch reports a file once it has held still for its settle time.
            state.pictureFailures.Failed(file, now - FileWatch::kSettleTime);
            continue;
        }
        state.pictureFailures.Loaded(file);
        reread |= PutFileOnWall(state, file, *picture);
    }
    // A broken version that has held still through the quiet period is read once more, and said.
    for (const std::filesystem::path& file : state.pictureFailures.Due(now)) {
        Result<TGLBMP> picture = LoadFrames(state, file, LimitsOf(state));
        if (picture) {
            state.pictureFailures.Loaded(file);
            reread |= PutFileOnWall(state, file, *picture);
            continue;
        }
        platform.ShowMessage(DidNotLoad(file, picture.error()));
    }

    if (!reread) return;
    // Layers that stopped fitting keep the last good wall until the files fit again.
    if (Status composed = ComposeWallTexture(state, platform); !composed) {
        if (state.failuresShown.insert(state.OpenPicture).second) {
            platform.ShowMessage("Layer Does Not Fit\n" + composed.error());
        }
    } else {
        state.failuresShown.erase(state.OpenPicture);
    }
}

}  // namespace quillane
