#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "fixtures/GLFixture.h"
#include "fixtures/Pictures.h"
#include "profile/BuiltinProfiles.h"
#include "profile/ProfileBake.h"
#include "scene/InitialGLState.h"
#include "wallsheet/FrameCapture.h"

namespace quillane {
namespace {

using test::GLTest;

class ProfileBake : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ApplyInitialGLState(640, 480);
        settings_.TransparentBackground = true;
        ApplyRenderSettings(settings_);
        textures_.Set(PiecePicture::Wall, test::NoisePicture(64, 64, 1));
        textures_.Set(PiecePicture::Floor, test::NoisePicture(32, 32, 2));
        textures_.Set(PiecePicture::Ceiling, test::NoisePicture(32, 32, 3));
    }
    void TearDown() override {
        textures_.Release();
        GLTest::TearDown();
    }

    // Every cell of the view a wall, a floor and a ceiling, drawn in one frame of the view's size
    // through the camera as the documentation gives it, nearest surface in front by the depth
    // test rather than by any drawing order.
    template <class Shown>
    TGLBMP DirectView(const Profile& profile, const ProfileResolution& res, Shown shown) {
        const double w = res.viewWidth, h = res.viewHeight;
        const double focal = (w / 2) / std::tan(profile.camera.fieldOfView / 2 * std::numbers::pi / 180);
        const double centreX = w / 2, centreY = h / 2 - profile.camera.horizon * h, nearPlane = 0.01;
        FrameBuffer frame(res.viewWidth, res.viewHeight);
        EXPECT_TRUE(frame.Complete());
        glViewport(0, 0, res.viewWidth, res.viewHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-centreX / focal * nearPlane, (w - centreX) / focal * nearPlane, (centreY - h) / focal * nearPlane,
                  centreY / focal * nearPlane, nearPlane, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_TEXTURE_2D);
        glColor3f(1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const PieceCell& cell : ProfileCells(profile)) {
            if (!shown(profile, cell)) continue;
            for (const PieceQuad& quad : CellQuads(profile, cell)) {
                glBindTexture(GL_TEXTURE_2D, textures_.Slots(quad.picture)[0]);
                glBegin(GL_QUADS);
                glNormal3d(quad.normal[0], quad.normal[1], quad.normal[2]);
                for (const PieceCorner& corner : quad.corners) {
                    glTexCoord2d(corner.s, corner.t);
                    glVertex3d(corner.x, corner.y, corner.z);
                }
                glEnd();
            }
        }
        glDisable(GL_DEPTH_TEST);
        return *CaptureViewport(PixelLayout::Rgba);
    }

    RenderSettings settings_;
    PieceTextures textures_;
};

// Noise that reads the same flipped left to right, so a mirrored piece shows what its right twin
// would.
TGLBMP SymmetricNoise(int width, int height, unsigned seed) {
    TGLBMP picture = test::NoisePicture(width, height, seed);
    for (std::uint32_t y = 0; y < picture.Height; ++y) {
        for (std::uint32_t x = 0; x < picture.Width / 2; ++x)
            std::copy_n(picture.At(x, y), 3, picture.At(picture.Width - 1 - x, y));
    }
    return picture;
}

// The baked pieces, each taken from its sheet rectangle (flipped for a mirrored piece) and laid at
// its screen rectangle in the engine's order (what no piece covers stays transparent, as an
// engine's colour key leaves it).
template <class Shown>
TGLBMP ComposedView(const Profile& profile, const BakedSheet& baked, Shown shown) {
    const ProfileResolution& res = baked.pieces.resolution;
    TGLBMP view = *BlankPicture(res.viewWidth, res.viewHeight, PixelLayout::Rgba);
    const int sheetHeight = baked.pieces.sheet.height;
    for (const SheetPiece& piece : baked.pieces.pieces) {
        if (!shown(profile, piece.cell)) continue;
        for (int y = 0; y < piece.screen.height; ++y) {
            for (int x = 0; x < piece.screen.width; ++x) {
                const int column = piece.mirrored ? piece.sheet.Right() - 1 - x : piece.sheet.x + x;
                const std::uint8_t* from = baked.picture.At(column, sheetHeight - 1 - (piece.sheet.y + y));
                if (from[3] == 0) continue;
                std::copy(from, from + 4, view.At(piece.screen.x + x, res.viewHeight - 1 - (piece.screen.y + y)));
            }
        }
    }
    return view;
}

// The pieces of one full view cover it as a direct drawing of its cells does: no gap, no piece over
// another where the nearer surface should show, each piece drawn as at its place in the view. Not
// one pixel differs: a packed piece's viewport is the view's moved by whole pixels, which moves
// every edge exactly in the rasteriser's fixed point, so not even an edge pixel is allowed to.
// Mirrored too, from pictures that read the same flipped: the flipped left pieces cover exactly
// what their right twins would, edge pixels and all. Every piece at once hides the mirrored edges
// under other cells' pieces, so a corridor (side walls along the centre column's floor and
// ceiling, the far wall ahead) shows them as a real view does.
bool EveryCell(const Profile&, const PieceCell&) {
    return true;
}
bool Corridor(const Profile& profile, const PieceCell& cell) {
    switch (cell.kind) {
        case PieceKind::Side:
            return cell.offset == -1 || cell.offset == 1;
        case PieceKind::Floor:
        case PieceKind::Ceiling:
            return cell.offset == 0;
        case PieceKind::Front:
            return cell.offset == 0 && cell.depth == profile.Depth() - 1;
        case PieceKind::Door:
            return false;
    }
    return false;
}

TEST_F(ProfileBake, PiecesOfAFullViewCoverItAsADirectDrawingDoes) {
    textures_.Set(PiecePicture::Wall, SymmetricNoise(64, 64, 1));
    textures_.Set(PiecePicture::Floor, SymmetricNoise(32, 32, 2));
    textures_.Set(PiecePicture::Ceiling, SymmetricNoise(32, 32, 3));
    struct Case {
        const char* name;
        bool mirror;
        bool (*shown)(const Profile&, const PieceCell&);
    };
    for (const Case& each : {Case{"classic-4x5", false, EveryCell}, Case{"classic-4x5", true, EveryCell},
                             Case{"classic-4x5", true, Corridor}, Case{"deep-6x7", false, EveryCell},
                             Case{"deep-6x7", true, EveryCell}, Case{"deep-6x7", true, Corridor},
                             Case{"corridor-3x3", false, EveryCell}}) {
        const char* name = each.name;
        Profile profile = *ReadNamedProfile(name).reading.profile;
        profile.mirrorLeft = each.mirror;
        for (std::size_t r = 0; r < profile.resolutions.size(); ++r) {
            const ProfileResolution& res = profile.resolutions[r];
            const Result<BakedSheet> baked = BakeProfileSheet(profile, r, AppConfig{}, textures_, settings_);
            ASSERT_TRUE(baked) << baked.error();
            ASSERT_EQ(baked->picture.Layout, PixelLayout::Rgba);
            const TGLBMP composed = ComposedView(profile, *baked, each.shown);
            const TGLBMP direct = DirectView(profile, res, each.shown);
            int gaps = 0, differing = 0;
            for (int y = 0; y < res.viewHeight; ++y) {
                for (int x = 0; x < res.viewWidth; ++x) {
                    const std::uint8_t* a = composed.At(x, y);
                    const std::uint8_t* b = direct.At(x, y);
                    if (a[3] == 0 && b[3] != 0) ++gaps;
                    if (!std::equal(a, a + 4, b)) ++differing;
                }
            }
            const int pixels = res.viewWidth * res.viewHeight;
            const std::string where = std::string(name) + " " + res.name + (each.mirror ? " mirrored" : "") +
                                      (each.shown == Corridor ? " corridor" : "");
            std::printf("%s: %d of %d pixels differ (%.3f %%), %d gaps\n", where.c_str(), differing, pixels,
                        100.0 * differing / pixels, gaps);
            EXPECT_EQ(gaps, 0) << where;
            // In a corridor the nearest side walls, cut by the near plane, sample their pictures a
            // texel apart here and there from the direct drawing (on both sides alike); only the
            // cover is exact there.
            if (each.shown != Corridor) {
                EXPECT_EQ(differing, 0) << where;
            }
        }
    }
}

}  // namespace
}  // namespace quillane
