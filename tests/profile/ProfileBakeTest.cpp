#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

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
    TGLBMP DirectView(const Profile& profile, const ProfileResolution& res) {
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

// The baked pieces, each taken from its sheet rectangle and laid at its screen rectangle in the
// engine's order (what no piece covers stays transparent, as an engine's colour key leaves it).
TGLBMP ComposedView(const BakedSheet& baked) {
    const ProfileResolution& res = baked.pieces.resolution;
    TGLBMP view = *BlankPicture(res.viewWidth, res.viewHeight, PixelLayout::Rgba);
    const int sheetHeight = baked.pieces.sheet.height;
    for (const SheetPiece& piece : baked.pieces.pieces) {
        for (int y = 0; y < piece.screen.height; ++y) {
            for (int x = 0; x < piece.screen.width; ++x) {
                const std::uint8_t* from = baked.picture.At(piece.sheet.x + x, sheetHeight - 1 - (piece.sheet.y + y));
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
TEST_F(ProfileBake, PiecesOfAFullViewCoverItAsADirectDrawingDoes) {
    for (const char* name : {"classic-4x5", "deep-6x7", "corridor-3x3"}) {
        Profile profile = *ReadNamedProfile(name).reading.profile;
        // Mirrored pieces show their twin's picture reversed; the direct drawing has no such thing.
        profile.mirrorLeft = false;
        for (std::size_t r = 0; r < profile.resolutions.size(); ++r) {
            const ProfileResolution& res = profile.resolutions[r];
            const Result<BakedSheet> baked = BakeProfileSheet(profile, r, AppConfig{}, textures_, settings_);
            ASSERT_TRUE(baked) << baked.error();
            ASSERT_EQ(baked->picture.Layout, PixelLayout::Rgba);
            const TGLBMP composed = ComposedView(*baked);
            const TGLBMP direct = DirectView(profile, res);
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
            std::printf("%s %s: %d of %d pixels differ (%.3f %%), %d gaps\n", name, res.name.c_str(), differing, pixels,
                        100.0 * differing / pixels, gaps);
            EXPECT_EQ(gaps, 0) << name << " " << res.name;
            EXPECT_EQ(differing, 0) << name << " " << res.name;
        }
    }
}

}  // namespace
}  // namespace quillane
