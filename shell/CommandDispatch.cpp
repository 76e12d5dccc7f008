/*
 * Turns the numeric id of a menu command into a call of the function that carries it out. The id
 * is looked up in the command table, and the entry found gives an action, which picks the case,
 * and an argument, which some cases pass on. The handlers work on the shared AppState or just its
 * render settings, and reach the window system through Platform. Nothing is returned, so a caller
 * can't tell from the call whether a command was carried out.
 */
#include "shell/CommandDispatch.h"

#include "shell/Commands.h"
#include "shell/EngineViewing.h"
#include "shell/InspectSheets.h"
#include "shell/OpenSourceImage.h"
#include "shell/PaletteCommands.h"
#include "shell/PlayFrames.h"
#include "shell/ProfileCommands.h"
#include "shell/SaveSheets.h"
#include "shell/SettingsCommands.h"
#include "shell/Views.h"
#include "shell/WallLayers.h"

namespace quillane {

// AppActive is down just while the platform's help call runs, so code that reads the flag during
// that call sees the program as inactive. Afterwards it is set to true outright, not put back to
// its earlier value.
void ShowHelp(AppState& state, Platform& platform) {
    state.AppActive = false;
    platform.ShowHelpWindow();
    state.AppActive = true;
}

void DispatchCommand(AppState& state, Platform& platform, int id) {
    const MenuCommand* command = FindCommand(id);
    // An id the table doesn't have is ignored, and the state stays as it was.
    if (command == nullptr) return;
    // There is no default case: an action added to the enum without a case here compiles but does
    // nothing when chosen.
    switch (command->action) {
        case Action::OpenSourceImage:
            OpenSourceImage(state, platform);
            break;
        case Action::SaveWallSheet:
            SaveWallSheet(state, platform);
            break;
        case Action::AddLayer:
            AddLayer(state, platform);
            break;
        case Action::RemoveLayers:
            RemoveLayers(state, platform);
            break;
        case Action::Exit:
            // Closing is asked of the platform; no state is torn down here, and control returns to
            // the caller as after other commands.
            platform.RequestClose();
            break;
        case Action::ShowWallView:
            ShowWallView(state, platform);
            break;
        case Action::ShowHallwayView:
            ShowHallwayView(state, platform);
            break;
        case Action::ShowInspectView:
            ShowInspectView(state, platform);
            break;
        case Action::ToggleBlending:
            // The blending, filter, lighting, colour and fog commands are given the render
            // settings alone, so their signatures keep them off the rest of the state.
            ToggleBlending(state.render, platform);
            break;
        case Action::SelectFilter:
            SelectFilter(state.render, platform, command->argument);
            break;
        case Action::NextFilter:
            NextFilter(state.render, platform);
            break;
        case Action::ToggleLighting:
            ToggleLighting(state.render, platform);
            break;
        case Action::SelectLightColour:
            // The table keeps the argument as a plain number and the cast doesn't check it, so the
            // entry must hold a value of Colour. The same goes for FogPreset and PiecePicture
            // below.
            SelectLightColour(state.render, platform, static_cast<Colour>(command->argument));
            break;
        case Action::SelectBackgroundColour:
            SelectBackgroundColour(state.render, platform, static_cast<Colour>(command->argument));
            break;
        case Action::SelectFog:
            SelectFog(state.render, platform, static_cast<FogPreset>(command->argument));
            break;
        case Action::SelectTransparentBackground:
            SelectTransparentBackground(state.render, platform);
            break;
        case Action::SelectWallResolution:
            // Takes the whole state because WallResolution is a field of AppState, outside
            // RenderSettings.
            SelectWallResolution(state, platform, command->argument);
            break;
        case Action::SaveAllResolutions:
            SaveAllResolutions(state, platform);
            break;
        case Action::QuickSaveForAll:
            QuickSaveForAll(state, platform);
            break;
        case Action::ShowHelp:
            ShowHelp(state, platform);
            break;
        case Action::UsePalette:
            UsePalette(state, platform);
            break;
        case Action::NoPalette:
            NoPalette(state, platform);
            break;
        case Action::ToggleLayersOnly:
            ToggleLayersOnly(state, platform);
            break;
        case Action::ShowLongCorridor:
            ShowLongCorridor(state, platform);
            break;
        case Action::PauseFrames:
            TogglePauseFrames(state, platform);
            break;
        case Action::StepFrame:
            StepFrame(state, platform, command->argument);
            break;
        case Action::OpenMap:
            OpenMap(state, platform);
            break;
        case Action::ShowEngineView:
            ShowEngineView(state, platform);
            break;
        case Action::ToggleEngineSplit:
            ToggleEngineSplit(state, platform);
            break;
        case Action::SelectProfile:
            SelectProfile(state, platform, command->argument);
            break;
        case Action::OpenProfile:
            OpenProfile(state, platform);
            break;
        case Action::OpenPiecePicture:
            OpenPiecePicture(state, platform, static_cast<PiecePicture>(command->argument));
            break;
        case Action::SelectSheetMetadata:
            SelectSheetMetadata(state, platform, command->argument);
            break;
        case Action::OpenRecentPicture:
            OpenRecentPicture(state, platform, command->argument);
            break;
    }
}

}  // namespace quillane
