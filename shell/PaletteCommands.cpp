/*
 * Sets or clears the palette held in AppState. The colours, the path they came from and the menu
 * mark change together. When a file is chosen, that happens only after it has loaded, so a
 * cancelled dialog or a failed load leaves all three as they were.
 */
#include "shell/PaletteCommands.h"

#include "base/ShownText.h"
#include "shell/MenuMarks.h"

namespace quillane {

namespace {

// The palette files by their usual extensions; an indexed PNG serves as well.
std::vector<FileFilter> PaletteFilters() {
    return {{"Palettes (*.gpl *.pal *.hex *.png)", "*.gpl;*.pal;*.hex;*.png"},
            {"GIMP Palette (*.gpl)", "*.gpl"},
            {"JASC-PAL Palette (*.pal)", "*.pal"},
            {"Hex Colour List (*.hex)", "*.hex"},
            {"Indexed PNG (*.png)", "*.png"},
            {"All Files (*)", "*"}};
}

}  // namespace

void UsePalette(AppState& state, Platform& platform) {
    const std::optional<std::string> chosen = platform.OpenFileDialog("Use Palette", PaletteFilters());
    if (!chosen) return;
    Result<ColourPalette> palette = LoadPalette(*chosen);
    if (!palette) {
        const std::string name = ShownPath(std::filesystem::path(*chosen).filename());
        platform.MessageBox(BoxOwner::MainWindow, "Palette Did Not Load\n" + name + ": " + palette.error(), "Error",
                            BoxIcon::Error);
        return;
    }
    // The colours are moved out of the result, which is not read again, and the path is stored
    // beside them so both describe the same file.
    state.palette = std::move(*palette);
    state.paletteFile = *chosen;
    MarkToggle(platform, MarkGroup::PaletteToggle, true);
}

void NoPalette(AppState& state, Platform& platform) {
    state.palette.reset();
    state.paletteFile.clear();
    MarkToggle(platform, MarkGroup::PaletteToggle, false);
}

}  // namespace quillane
