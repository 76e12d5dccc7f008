#include "shell/Commands.h"

#include "shell/InspectView.h"
#include "shell/OpenSourceImage.h"
#include "shell/PaletteCommands.h"
#include "shell/SaveSheets.h"
#include "shell/SettingsCommands.h"
#include "shell/Views.h"
#include "shell/WallLayers.h"

namespace quillane {

const MenuCommand* FindCommand(int id) {
    for (const MenuCommand& command : kMenuCommands) {
        if (command.id == id) return &command;
    }
    return nullptr;
}

MenuBarModel BuildMenuBar(int screen_width) {
    MenuBarModel bar;
    for (std::string_view caption : kPopupCaptions) bar.popups.push_back({std::string(caption), {}});
    for (const MenuCommand& command : kMenuCommands) {
        if (screen_width < command.minScreenWidth) continue;
        bar.popups[static_cast<int>(command.popup)].items.push_back(
            {command.id, std::string(command.caption), command.startMark == StartMark::Yes});
    }
    return bar;
}

void MarkGroupChoice(Platform& platform, MarkGroup group, int chosen) {
    for (const MenuCommand& command : kMenuCommands) {
        if (command.group == group) platform.SetMenuMark(command.id, command.argument == chosen);
    }
}

void MarkToggle(Platform& platform, MarkGroup group, bool on) {
    for (const MenuCommand& command : kMenuCommands) {
        if (command.group == group) platform.SetMenuMark(command.id, on);
    }
}

void ShowHelp(AppState& state, Platform& platform) {
    state.AppActive = false;
    platform.ShowHelpWindow();
    state.AppActive = true;
}

void DispatchCommand(AppState& state, Platform& platform, int id) {
    const MenuCommand* command = FindCommand(id);
    if (command == nullptr) return;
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
    }
}

}  // namespace quillane
