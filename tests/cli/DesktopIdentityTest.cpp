#include <gtest/gtest.h>

#include <functional>

#include "base/FileIO.h"
#include "fixtures/GLFixture.h"
#include "fixtures/Pictures.h"
#include "fixtures/ScriptedPlatform.h"
#include "shell/InitGL.h"
#include "shell/OpenSourceImage.h"
#include "shell/SaveSheets.h"
#include "shell/SettingsCommands.h"
#include "tests/cli/CliRun.h"

namespace quillane {
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Bytes(const fs::path& file) {
    Result<std::vector<std::uint8_t>> bytes = ReadWholeFile(file);
    EXPECT_TRUE(bytes) << file;
    return bytes ? *bytes : std::vector<std::uint8_t>{};
}

struct SettingsCase {
    std::string name;
    std::string renderOptions;
    // The same settings chosen in the desktop program's menus after start-up.
    std::function<void(AppState&, Platform&)> chooseInMenus;
};

// The desktop program started in the repository's folder (where it finds its pictures and
// configuration), with the start-up the window runs.
class DesktopAndCommandLine : public test::GLTestInSourceDir {
protected:
    void SetUp() override {
        test::GLTestInSourceDir::SetUp();
        LoadConfig(state_.config, "data/config.txt", {1280, 1024});
        const Status result = InitGL(state_, platform_, 1024, 768);
        ASSERT_TRUE(result) << result.error();
    }
    AppState state_;
    ScriptedPlatform platform_;
};

// An odd-sized picture of random pixels: scaling, filtering and every colour show in the sheets.
fs::path RoughPicture() {
    static const fs::path file = [] {
        const fs::path written = test::MakeTempDir() / "rough.bmp";
        test::NoisePicture(37, 23, 7).SaveImage(written.string());
        return written;
    }();
    return file;
}

class SameSheets : public DesktopAndCommandLine, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SameSheets, RenderWritesTheSheetsTheDesktopProgramSaves) {
    const SettingsCase& c = GetParam();
    const fs::path desktop = test::MakeTempDir();
    const fs::path batch = test::MakeTempDir();
    platform_.openAnswers.push_back(RoughPicture().string());
    OpenSourceImage(state_, platform_);
    c.chooseInMenus(state_, platform_);
    for (const char* resolution : {"640", "800", "1024"}) {
        platform_.saveAnswers.push_back((desktop / (std::string(resolution) + ".png")).string());
    }
    SaveAllResolutions(state_, platform_);

    test::CliRun run = test::RunQuillaneIn(test::SourceDir(), "render -q -o " + test::Quoted(batch) + " " +
                                                                  c.renderOptions + " " + test::Quoted(RoughPicture()));
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* resolution : {"640", "800", "1024"}) {
        const std::vector<std::uint8_t> saved = Bytes(desktop / (std::string(resolution) + ".png"));
        EXPECT_FALSE(saved.empty()) << resolution;
        EXPECT_EQ(saved, Bytes(batch / ("rough_" + std::string(resolution) + ".png"))) << resolution;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SameSheets,
    ::testing::Values(SettingsCase{"StartUp", "", [](AppState&, Platform&) {}},
                      SettingsCase{"ColoursFilterBlending", "--filter 2 --background dark-blue --light mustard --blending on",
                                   [](AppState& state, Platform& platform) {
                                       SelectBackgroundColour(state.render, platform, Colour::DarkBlue);
                                       SelectLightColour(state.render, platform, Colour::Mustard);
                                       NextFilter(state.render, platform);
                                       NextFilter(state.render, platform);
                                       ToggleBlending(state.render, platform);
                                   }},
                      SettingsCase{"UnlitBlueLight", "--filter 3 --lighting off --light blue --background gray",
                                   [](AppState& state, Platform& platform) {
                                       SelectFilter(state.render, platform, 3);
                                       ToggleLighting(state.render, platform);
                                       SelectLightColour(state.render, platform, Colour::Blue);
                                       SelectBackgroundColour(state.render, platform, Colour::Gray);
                                   }}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillane
