/*
 * Stands in for a user and a window: prepared queues supply the input, and public records keep
 * what the program showed or marked. Each queue is used up from the front, one entry per dialog or
 * pass.
 */
#include "shell/platform/ScriptedPlatform.h"

namespace quillane {

void ScriptedPlatform::MessageBox(BoxOwner owner, const std::string& text, const std::string& caption,
                                  BoxIcon icon) {
    boxes.push_back({owner, text, caption, icon});
}

void ScriptedPlatform::ShowMessage(const std::string& text) {
    boxes.push_back({BoxOwner::None, text, "Quillane", BoxIcon::None});
}

namespace {
std::optional<std::string> TakeAnswer(std::deque<std::optional<std::string>>& answers) {
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
}
}  // namespace

std::optional<std::string> ScriptedPlatform::OpenPictureDialog(const std::vector<FileFilter>& filters) {
    openDialogFilters.push_back(filters);
    return TakeAnswer(openAnswers);
}

std::optional<std::string> ScriptedPlatform::SavePictureDialog(const std::vector<FileFilter>& filters,
                                                               const std::string&) {
    saveDialogFilters.push_back(filters);
    return TakeAnswer(saveAnswers);
}

void ScriptedPlatform::SetMenuMark(int commandId, bool marked) { marks[commandId] = marked; }

void ScriptedPlatform::PumpMessages() {
    // Past the end of the script each pass posts another close, and the flag lets a test tell this
    // from a close the script asked for.
    if (passes.empty()) {
        scriptUsedUp = true;
        Messages().PostClose();
        return;
    }
    PassScript pass = passes.front();
    passes.pop_front();
    // Keys change the state right here, while commands, drops and the close are only posted.
    // Without a keyboard the pass's keys are dropped.
    if (keyboard) {
        for (const KeyEvent& key : pass.keys) ApplyKeyEvent(*keyboard, taps_, key);
    }
    for (int command : pass.commands) Messages().PostCommand(command);
    for (const std::string& path : pass.drops) Messages().PostOpenFile(path);
    if (pass.close) Messages().PostClose();
}

void ScriptedPlatform::ShowHelpWindow() {
    ++helpShowings;
    if (whileHelpShown) whileHelpShown();
}

bool ScriptedPlatform::IsMarked(int commandId) const {
    // Looking up with find adds no entry, so asking about a command that was never marked leaves
    // the record as it was.
    auto it = marks.find(commandId);
    return it != marks.end() && it->second;
}

}  // namespace quillane
