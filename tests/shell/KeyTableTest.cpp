// The keys the program acts on, against the Keys Used page and the key table.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/ScriptedPlatform.h"
#include "fixtures/TestPaths.h"
#include "hallway/Walk.h"
#include "help/HelpText.h"
#include "inspect/InspectKeys.h"
#include "inspect/InspectModel.h"
#include "keys/KeyTable.h"
#include "shell/EngineViewing.h"
#include "shell/MainLoop.h"

namespace quillane {
namespace {

// The page's key names as a user reads them, and the virtual keys they name; a mouse gesture names
// none.
std::set<int> KeysNamed(const std::string& name) {
    static const std::map<std::string, std::set<int>> named = {
        {"Escape", {vk::Escape}},
        {"Up Arrow", {vk::Up}},
        {"Down Arrow", {vk::Down}},
        {"Left Arrow", {vk::Left}},
        {"Right Arrow", {vk::Right}},
        {"Arrow Keys", {vk::Left, vk::Up, vk::Right, vk::Down}},
        {"Page Up", {vk::PageUp}},
        {"Page Down", {vk::PageDown}},
        {"+", {vk::Plus}},
        {"-", {vk::Minus}},
        {",", {vk::Comma}},
        {".", {vk::Period}},
        {"Mouse Wheel", {}},
        {"Left Drag", {}},
    };
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) return {vk::Letter(name[0])};
    if (const auto slash = name.find(" / "); slash != std::string::npos) {
        std::set<int> keys = KeysNamed(name.substr(0, slash));
        keys.merge(KeysNamed(name.substr(slash + 3)));
        return keys;
    }
    const auto found = named.find(name);
    if (found == named.end()) ADD_FAILURE() << "the page names a key nobody knows: " << name;
    return found == named.end() ? std::set<int>{} : found->second;
}

// The keys each group of the Keys Used page lists, by its heading: a key line is its name padded to
// the 12th column, then "= " and what the key does.
std::map<std::string, std::set<int>> ListedKeys() {
    std::map<std::string, std::set<int>> groups;
    std::istringstream page(KeysUsedText());
    std::string heading;
    for (std::string line; std::getline(page, line);) {
        if (line.starts_with("[")) {
            heading = line;
            groups[heading];
        } else if (line.size() > 14 && line.substr(12, 2) == "= ") {
            std::string name = line.substr(0, 12);
            name.erase(name.find_last_not_of(' ') + 1);
            groups[heading].merge(KeysNamed(name));
        }
    }
    return groups;
}

class RecordedCommands : public PassActions {
public:
    void CheckEventZones() override {}
    void DispatchCommand(int commandId) override { commands.push_back(commandId); }
    void OpenFile(const std::string&) override {}
    void ReloadChangedPicture() override {}
    void PlayFrames() override {}
    void DrawView() override {}
    void UpdateWalk() override {}
    void UpdateInspect() override {}
    std::vector<int> commands;
};

// How many of `passes` passes of the main loop, in `view`, with `key` held from the first, ran a
// command or ended the program.
int MainLoopActs(ViewMode view, int key, int passes) {
    AppState state;
    state.AppActive = true;
    state.viewMode = view;
    ScriptedPlatform platform;
    KeyState keys{};
    platform.keyboard = &keys;
    RecordedCommands actions;
    MainLoop loop(state, keys, platform, actions);
    platform.passes.push_back({.keys = {{key, true}}});
    for (int pass = 1; pass < passes; ++pass) platform.passes.push_back({});
    if (loop.Run() == LoopEnd::Escape) return 1;
    return static_cast<int>(actions.commands.size());
}

// How many of `passes` passes of walking with `key` held moved or turned the viewer.
int WalkActs(int key, int passes) {
    Viewer viewer;
    BOUND open;
    open.Rects.push_back({-100, -100, 100, 100});
    open.Count = 1;
    ScriptedPlatform platform;
    KeyState keys{};
    KeyLatches latches;
    keys[key] = true;
    int acting = 0;
    for (int pass = 0; pass < passes; ++pass) {
        const Viewer before = viewer;
        UpdateWalk(viewer, keys, open, platform);
        if (viewer != before) ++acting;
    }
    return acting;
}

// How many of `passes` passes of the engine view with `key` held stepped or turned the viewer, in
// the middle of a room where every step can be made.
int EngineActs(int key, int passes) {
    static const CellMap room = *ReadCellMap("#####\n#...#\n#.SN.#\n#...#\n#####\n");
    AppState state;
    state.engineMap = room;
    state.enginePlace = room.start;
    KeyState keys{};
    KeyLatches latches;
    keys[key] = true;
    int acting = 0;
    for (int pass = 0; pass < passes; ++pass) acting += ReadEngineKeys(state, latches, keys);
    return acting;
}

// How many of `passes` passes of the inspect view with `key` held changed what it shows. The view
// starts at a zoom that can go both ways.
int InspectActs(int key, int passes) {
    constexpr Size kClient{1024, 740};
    AppConfig config;
    LoadConfig(config, test::SourceDir() / "data" / "config.txt", {1024, 768});
    const InspectedSheets sheets{config};
    const InspectPicture picture{256, 256};
    InspectModel model;
    SettleModel(model, sheets, picture, kClient);
    StepZoom(model, sheets, picture, kClient, 2, 0, 0);
    KeyState keys{};
    KeyLatches latches;
    keys[key] = true;
    int acting = 0;
    for (int pass = 0; pass < passes; ++pass) {
        model.frameWanted = false;
        ReadInspectKeys(model, latches, keys, sheets, picture, kClient);
        if (model.frameWanted) ++acting;
    }
    return acting;
}

std::set<int> KeysThatAct(const auto& acts) {
    std::set<int> acting;
    for (int key = 1; key < static_cast<int>(std::tuple_size_v<KeyState>); ++key) {
        if (acts(key) > 0) acting.insert(key);
    }
    return acting;
}

TEST(KeyTable, ThePageListsEveryKeyThatActsInEachViewAndOnlyThose) {
    std::map<std::string, std::set<int>> listed = ListedKeys();
    ASSERT_EQ(listed.size(), 4u);
    const std::set<int> everyView = listed["[All Views]"];
    for (ViewMode view : {ViewMode::WallView, ViewMode::HallwayView, ViewMode::InspectView, ViewMode::EngineView}) {
        EXPECT_EQ(KeysThatAct([&](int key) { return MainLoopActs(view, key, 1); }), everyView)
            << "view " << static_cast<int>(view);
    }
    EXPECT_EQ(KeysThatAct([](int key) { return WalkActs(key, 1); }), listed["[3D Preview]"]);
    EXPECT_EQ(KeysThatAct([](int key) { return InspectActs(key, 1); }), listed["[Inspect Sheets]"]);
    EXPECT_EQ(KeysThatAct([](int key) { return EngineActs(key, 1); }), listed["[Engine View]"]);
}

TEST(KeyTable, EachKeyActsAsItsKindSays) {
    constexpr int kPasses = 3;
    for (KeyView view : kKeyViews) {
        for (const KeyBinding& binding : KeysOf(view).bindings) {
            if (binding.virtualKey == kMouseInput || binding.action == KeyAction::Quit) continue;
            const int key = binding.virtualKey;
            const int acting = view == KeyView::AllViews  ? MainLoopActs(ViewMode::WallView, key, kPasses)
                               : view == KeyView::Hallway ? WalkActs(key, kPasses)
                               : view == KeyView::Inspect ? InspectActs(key, kPasses)
                                                          : EngineActs(key, kPasses);
            EXPECT_EQ(acting, binding.kind == KeyKind::Latched ? 1 : kPasses)
                << binding.listing.name << " (key " << key << ") held for " << kPasses << " passes";
        }
    }
}

TEST(KeyTable, EachViewBindsAKeyOnceAndListsEachLineOnce) {
    for (KeyView view : kKeyViews) {
        const ViewKeys& keys = KeysOf(view);
        std::set<int> bound;
        std::map<int, int> textsOfLine;  // line: how many bindings give its text
        for (const KeyBinding& binding : keys.bindings) {
            if (binding.virtualKey != kMouseInput) {
                EXPECT_TRUE(bound.insert(binding.virtualKey).second) << keys.heading << " binds " << binding.virtualKey;
                // A view's own key must not also be a key of every view, which the main loop reads too.
                if (view != KeyView::AllViews) {
                    for (const KeyBinding& everyView : KeysOf(KeyView::AllViews).bindings) {
                        EXPECT_NE(everyView.virtualKey, binding.virtualKey) << keys.heading;
                    }
                }
            }
            textsOfLine[binding.listing.line] += binding.listing.name.empty() ? 0 : 1;
        }
        // Lines 0, 1, 2 ... each with its text given by exactly one binding.
        int expectedLine = 0;
        for (const auto& [line, texts] : textsOfLine) {
            EXPECT_EQ(line, expectedLine++) << keys.heading;
            EXPECT_EQ(texts, 1) << keys.heading << " line " << line;
        }
    }
}

}  // namespace
}  // namespace quillane
