#include "hallway/HallwayScene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>

#include "fixtures/GLFixture.h"
#include "fixtures/TestPaths.h"
#include "hallway/QuadRanges.h"
#include "hallway/WorldFiles.h"
#include "scene/Fog.h"
#include "wallsheet/SheetCapture.h"
#include "wallsheet/WallSheet.h"

namespace quillane {
namespace {

using Rgb = std::array<unsigned char, 3>;

TEST(SplitQuads, KeepsEveryRangeWithinTheQuadsThatExist) {
    constexpr std::int32_t kHuge = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int32_t floors, ceilings, count;
        QuadRange expectFloors, expectCeilings, expectWalls;
    };
    const Case cases[] = {
        {2, 3, 10, {0, 2}, {2, 5}, {5, 10}},       {1, 1, 0, {0, 0}, {0, 0}, {0, 0}},  // an empty world file
        {2, 3, 5, {0, 2}, {2, 5}, {5, 5}},                                             // floors and ceilings, no walls
        {8, 8, 10, {0, 8}, {8, 10}, {10, 10}},     {-2, 3, 10, {0, 0}, {0, 1}, {1, 10}},
        {3, -2, 10, {0, 3}, {3, 3}, {1, 10}},      {-5, -5, 4, {0, 0}, {0, 0}, {0, 4}},
        {kHuge, kHuge, 4, {0, 4}, {4, 4}, {4, 4}},
    };
    for (const Case& c : cases) {
        WorldFiles maze;
        maze.NUMFLOORS = c.floors;
        maze.NUMCEILINGS = c.ceilings;
        maze.World.Count = c.count;
        maze.World.Quads.resize(c.count);
        const QuadRanges ranges = SplitQuads(maze);
        const auto pair = [](QuadRange r) { return std::pair(r.first, r.end); };
        SCOPED_TRACE(testing::Message() << c.floors << " floors, " << c.ceilings << " ceilings, " << c.count);
        EXPECT_EQ(pair(ranges.floors), pair(c.expectFloors));
        EXPECT_EQ(pair(ranges.ceilings), pair(c.expectCeilings));
        EXPECT_EQ(pair(ranges.walls), pair(c.expectWalls));
    }
}

class HallwayFrame : public test::GLTest {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    static constexpr Rgb kFloor = {200, 40, 40};
    static constexpr Rgb kCeiling = {40, 200, 40};
    static constexpr Rgb kWall = {40, 40, 200};
    static constexpr Rgb kOtherWall = {220, 220, 0};

    void SetUp() override {
        test::GLTest::SetUp();
        const Status result = LoadWorldFiles(test::SourceDir(), maze_);
        ASSERT_TRUE(result) << result.error();
        glGenTextures(kTextureSlotCount, slots_.names.data());
        const Rgb colours[kTextureSlotCount] = {kWall, kWall, kOtherWall, kWall, kCeiling, kFloor};
        for (int slot = 0; slot < kTextureSlotCount; ++slot) {
            glBindTexture(GL_TEXTURE_2D, slots_[slot]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, colours[slot].data());
        }
        glEnable(GL_TEXTURE_2D);
        glColor3f(1, 1, 1);
        glClearColor(0, 0, 0, 1);
    }

    Rgb Pixel(int x, int y) {
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    WorldFiles maze_;
    TextureSlots slots_;
};

// From the start, looking up the first corridor: floor below, ceiling above, the far wall of
// the crossing straight ahead and the corridor's side walls left and right.
TEST_F(HallwayFrame, ShowsFloorCeilingAndWallsWithTheirSlots) {
    FrameBuffer target(kWidth, kHeight);
    ASSERT_TRUE(target.Complete());
    ResizeHallway(kWidth, kHeight);
    glDisable(GL_DEPTH_TEST);  // as the blending command leaves it
    Viewer viewer;
    DrawHallway(maze_, viewer, slots_, 0);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(Pixel(kWidth / 2, 2), kFloor);
    EXPECT_EQ(Pixel(kWidth / 2, kHeight - 3), kCeiling);
    EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), kWall);
    EXPECT_EQ(Pixel(2, kHeight / 2), kWall);
    EXPECT_EQ(Pixel(kWidth - 3, kHeight / 2), kWall);

    // Another filter choice changes the walls only.
    DrawHallway(maze_, viewer, slots_, 2);
    EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), kOtherWall);
    EXPECT_EQ(Pixel(kWidth / 2, 2), kFloor);

    // Looking straight down (Page Down 90 times) fills the frame with floor.
    viewer.Pitch = 90;
    DrawHallway(maze_, viewer, slots_, 0);
    EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), kFloor);
    EXPECT_EQ(Pixel(2, kHeight - 3), kFloor);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A maze of walls only, each a quad through its four corners (x, y, z), the picture once across it.
WorldFiles WallsOnly(std::initializer_list<std::array<std::array<float, 3>, 4>> walls) {
    WorldFiles maze;
    maze.NUMFLOORS = maze.NUMCEILINGS = 0;
    for (const auto& corners : walls) {
        QUAD quad;
        for (int corner = 0; corner < 4; ++corner) {
            quad.Vertex[corner] = {corners[corner][0], corners[corner][1], corners[corner][2],
                                   corner == 1 || corner == 2 ? 1.0f : 0.0f, corner < 2 ? 1.0f : 0.0f};
        }
        maze.World.Quads.push_back(quad);
    }
    maze.World.Count = static_cast<std::int32_t>(maze.World.Quads.size());
    return maze;
}

// A front wall one unit tall, facing the viewer `distance` ahead and wider than the view.
WorldFiles FrontWallAt(float distance) {
    return WallsOnly({{{{-50, 1, -distance}, {50, 1, -distance}, {50, 0, -distance}, {-50, 0, -distance}}}});
}

// The fog of the sheets, in the maze's units: a wall fades linearly with its distance from the eye
// towards the background colour (black here), as the sheet's front wall of the same distance does.
TEST_F(HallwayFrame, FogFadesWallsWithTheirDistanceAsOnTheSheets) {
    FrameBuffer target(kWidth, kHeight);
    ASSERT_TRUE(target.Complete());
    const Fog& fog = FogOf(FogPreset::Dense);
    ApplyFog(fog);
    for (float distance : {1.0f, 3.0f, 6.0f, 10.0f, 16.0f, 22.0f, 30.0f}) {
        ResizeHallway(kWidth, kHeight);
        DrawHallway(FrontWallAt(distance), Viewer{}, slots_, 0);
        const double kept = std::clamp((fog.end - distance) / (fog.end - fog.start), 0.0f, 1.0f);
        const Rgb seen = Pixel(kWidth / 2, kHeight / 2);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(seen[channel], kWall[channel] * kept, 1.0) << distance;
    }

    // The sheet's middle front wall H3, drawn with the same wall, and the maze's wall at its distance.
    AppConfig config;
    LoadConfig(config, test::SourceDir() / "data" / "config.txt", {1024, 768});
    const PixelRect& middle = config.Layout(Res640).wallH;
    const Rgb flat = kWall;
    TextureSlots sheetSlots;
    TGLBMP picture = *BlankPicture(1, 1, PixelLayout::Rgb);
    std::copy(flat.begin(), flat.end(), picture.At(0, 0));
    BuildWallTextures(sheetSlots, picture);
    const Result<TGLBMP> sheet = RenderSheet(config, Res640, sheetSlots, 0);
    ASSERT_TRUE(sheet);
    const std::uint8_t* onSheet =
        sheet->At(static_cast<std::uint32_t>(middle.x + middle.width / 2),
                  sheet->Height - 1 - static_cast<std::uint32_t>(middle.y + middle.height / 2));
    ResizeHallway(kWidth, kHeight);
    DrawHallway(FrontWallAt(static_cast<float>(FogDistanceOfFrontWall(Res640, middle.height))), Viewer{}, slots_, 0);
    const Rgb inMaze = Pixel(kWidth / 2, kHeight / 2);
    for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(onSheet[channel], inMaze[channel], 1.0);
    EXPECT_LT(inMaze[2], kWall[2] - 20) << "the middle front wall fades";
    ApplyFog(FogOf(FogPreset::Off));
}

// A side wall that runs from far behind the viewer to far ahead keeps its colour right beside the
// viewer: the fog distance is that of each point, not one made up from the wall's two ends.
TEST_F(HallwayFrame, FogLeavesTheNearPartOfAWallThatRunsPastTheViewer) {
    FrameBuffer target(kWidth, kHeight);
    ASSERT_TRUE(target.Complete());
    ApplyFog(FogOf(FogPreset::Dense));
    ResizeHallway(kWidth, kHeight);
    DrawHallway(WallsOnly({{{{-0.5f, 1, 20}, {-0.5f, 1, -30}, {-0.5f, 0, -30}, {-0.5f, 0, 20}}}}), Viewer{}, slots_, 0);
    EXPECT_EQ(Pixel(1, kHeight / 2), kWall);
    EXPECT_LT(Pixel(kWidth / 2 - 3, kHeight / 2)[2], kWall[2] / 2) << "far down the wall";
    ApplyFog(FogOf(FogPreset::Off));
}

TEST_F(HallwayFrame, AZeroHeightProjectsAsHeightOne) {
    FrameBuffer target(kWidth, kHeight);
    ResizeHallway(kWidth, 0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[3], 1);
    GLfloat projection[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // The x scale of a perspective is the y scale divided by the aspect ratio, here width / 1.
    EXPECT_NEAR(projection[5] / projection[0], static_cast<float>(kWidth), 1e-2);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

}  // namespace
}  // namespace quillane
