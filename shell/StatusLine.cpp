/*
 * Compares the shown view's text with statusLineShown, the last text sent, so DrawView's
 * frame-by-frame calls seldom reach the platform.
 */
#include "shell/StatusLine.h"

namespace quillane {

void ShowStatusLine(AppState& state, Platform& platform) {
    const std::string& text =
        state.viewMode == ViewMode::EngineView ? state.engineStatus : state.playback.statusText;
    if (text == state.statusLineShown) return;
    platform.SetStatusText(text);
    state.statusLineShown = text;
}

}  // namespace quillane
