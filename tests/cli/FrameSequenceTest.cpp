/*
 * Checks how numbered picture files become one moving sequence: the order they sort in, the name
 * they share, the list a file pattern expands to, and the render options that accept or refuse
 * such a list. The ordering and naming tests work on plain strings and paths, while the other two
 * create small files in a temporary folder, because patterns are matched against what is on disk.
 * The last test goes through the argument parser, so it covers expansion and template checks
 * together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "cli/FrameSequence.h"
#include "cli/NameTemplate.h"
#include "cli/RenderOptions.h"
#include "fixtures/TestPaths.h"

namespace quillane {
namespace fs = std::filesystem;

namespace {

// One character is enough content: these tests compare names and parsed options, and the accepted
// cases below show that parsing does not need a decodable picture.
void Touch(const fs::path& file) {
    std::ofstream(file) << "x";
}

// Drops the folder, so expected lists need not contain the temporary path; the order is kept
// because it is part of what is checked.
std::vector<std::string> Names(const std::vector<fs::path>& files) {
    std::vector<std::string> names;
    for (const fs::path& file : files) names.push_back(file.filename().string());
    return names;
}

}  // namespace

TEST(FrameSequence, NaturalOrderComparesNumbersByValue) {
    // Listed in strictly ascending order. Equal values still need a fixed order: torch_1 comes
    // before torch_01.
    const std::vector<std::string> ordered = {"torch",     "torch_1",   "torch_01", "torch_2",   "torch_9", "torch_10",
                                              "torch_10a", "torch_10b", "torch_11", "torch_100", "torchb_1"};
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        for (std::size_t j = 0; j < ordered.size(); ++j) {
            // Every pair is tried both ways and against itself, so equal names must give false, as
            // a strict ordering for sorting requires.
            EXPECT_EQ(NaturalLess(ordered[i], ordered[j]), i < j) << ordered[i] << " / " << ordered[j];
        }
    }
    // A number past any integer type still compares by its digits.
    EXPECT_TRUE(NaturalLess("f_99999999999999999999998", "f_99999999999999999999999"));
}

TEST(FrameSequence, ASequenceIsNamedByWhatItsFramesShare) {
    struct Case {
        std::vector<fs::path> frames;
        fs::path name;
    };
    // The shared start loses its trailing digits and separator: water-0001 and water-0002 share
    // "water-000", which gives water. Where nothing would remain, as with a and b or 42 and 43,
    // the first frame's name is used.
    const Case cases[] = {
        {{"art/torch_01.png", "art/torch_02.png", "art/torch_12.png"}, "art/torch.png"},
        {{"torch_1.png", "torch_2.png", "torch_10.png"}, "torch.png"},
        {{"water-0001.tga", "water-0002.tga"}, "water.tga"},
        {{"slime1.png", "slime2.png"}, "slime.png"},
        {{"a.png", "b.png"}, "a.png"},
        {{"42.png", "43.png"}, "42.png"},
        {{"rune.png"}, "rune.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(SequenceName(c.frames), c.name) << c.frames.front();
}

TEST(FrameSequence, PatternsAreExpandedToFilesInNaturalOrder) {
    const fs::path dir = test::MakeTempDir();
    for (const char* name : {"torch_1.png", "torch_2.png", "torch_10.png", "torch_[1].png", "other.png"}) {
        Touch(dir / name);
    }
    fs::create_directory(dir / "torch_3.png");  // a folder the pattern matches is no frame
    const fs::path pattern = dir / "torch_*.png";

    Result<std::vector<fs::path>> files = FrameFiles({pattern});
    ASSERT_TRUE(files) << files.error();
    EXPECT_EQ(Names(*files), (std::vector<std::string>{"torch_1.png", "torch_2.png", "torch_10.png", "torch_[1].png"}));

    // Files given by name are sorted too; one named twice is one frame; a name with pattern
    // characters that names a file is that file.
    files = FrameFiles({dir / "torch_10.png", dir / "torch_[1].png", dir / "torch_2.png", pattern});
    ASSERT_TRUE(files) << files.error();
    // The pattern matches the three named files again and adds only torch_1.png, so four arguments
    // give four frames, not seven.
    EXPECT_EQ(Names(*files), (std::vector<std::string>{"torch_1.png", "torch_2.png", "torch_10.png", "torch_[1].png"}));

    files = FrameFiles({dir / "water_*.png"});
    ASSERT_FALSE(files);
    EXPECT_EQ(files.error(), "no file matches '" + (dir / "water_*.png").string() + "'");
    // A missing file named without a pattern is left for loading to report.
    files = FrameFiles({dir / "missing.png"});
    ASSERT_TRUE(files);
    EXPECT_EQ(Names(*files), std::vector<std::string>{"missing.png"});
}

TEST(FrameSequence, FrameOptionsAndTheNameTemplate) {
    const fs::path dir = test::MakeTempDir();
    for (const char* name : {"t_1.png", "t_2.png"}) Touch(dir / name);
    // Passed on with its asterisk, since no shell is involved here; the parser itself has to
    // expand it.
    const std::string frames = (dir / "t_*.png").string();
    struct Case {
        std::vector<std::string> arguments;
        std::string error;  // empty: accepted
    };
    const Case cases[] = {
        {{"--frames", frames}, ""},
        {{"--frames", "--frame-ms", "40", "--frames-as", "strip", frames}, ""},
        {{"--frames", "--name", "{stem}-{frame}-{res}", frames}, ""},
        {{"--frames", "--name", "{stem}_{res}", frames},
         "the name template '{stem}_{res}' has no {frame}: the sheets of each frame would take one name"},
        {{"--frames", "--frames-as", "strip", "--name", "{stem}_{res}_{frame}", frames},
         "the name template '{stem}_{res}_{frame}' has {frame}, but --frames-as strip puts every frame on one sheet"},
        {{"--frames-as", "film", "x.png"}, "--frames-as: unknown frame layout 'film' (expected sheets, strip)"},
        {{"--frame-ms", "0", "x.png"},
         "--frame-ms: the frame duration is a number of milliseconds from 1 to 60000, not '0'"},
        {{"--frames", "--watch", frames}, "--watch does not follow the frames of --frames; render the sequence again"},
        {{"--frames", (dir / "u_*.png").string()}, "no file matches '" + (dir / "u_*.png").string() + "'"},
        // One file is a still wall, whatever the template.
        {{"--frames", "--name", "{stem}_{res}", (dir / "t_1.png").string()}, ""},
    };
    for (const Case& c : cases) {
        Result<RenderOptions> options = ParseRenderArguments(c.arguments);
        EXPECT_EQ(options ? std::string() : options.error(), c.error) << c.arguments.front();
    }
    Result<RenderOptions> options = ParseRenderArguments({"--frames", frames});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->pictures, (std::vector<fs::path>{dir / "t_1.png", dir / "t_2.png"}));
    // Frame 3 of 12 is padded to two digits, giving 03.
    EXPECT_EQ(ExpandNameTemplate(MovingNameTemplate(options->nameTemplate), "t.png", "", "800", "", {3, 12}), "t_800_03");
    // Without a frame argument, {frame} expands to 0.
    EXPECT_EQ(ExpandNameTemplate("{stem}{frame}", "t.png", "", "800", ""), "t0");
}

}  // namespace quillane
