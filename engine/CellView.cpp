/*
 * Draws the visible cells of a place as 3D quads and measures how far two pictures differ.
 * DrawCellsIn3D draws into whatever viewport is current, ComposeCellsIn3D runs it in an off-screen
 * frame and reads the pixels back, and DifferingShare compares two pictures pixel by pixel. The
 * sheet supplies the view size, the camera and the cells, and its camera must be set before
 * drawing.
 */
#include "engine/CellView.h"

#include <GL/gl.h>

#include <cstring>

#include "engine/EngineView.h"
#include "gl/StateGuards.h"

namespace quillane {

void DrawCellsIn3D(const Profile& profile, const PieceSheet& sheet, std::span<const std::size_t> visible,
                   const PieceTextures& textures, const RenderSettings& settings) {
    const ProfileResolution& view = sheet.resolution;
    ScopedViewportAndProjection keepView;
    // These groups cover the enables, the depth function, the clear colour and the current colour
    // changed below.
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    SetCameraProjection(*sheet.camera, view.viewWidth, view.viewHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    // Among quads at equal depth, the one drawn later wins.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    for (std::size_t index : visible) {
        for (const PieceQuad& quad : CellQuads(profile, sheet.pieces[index].cell))
            DrawPieceQuad(quad, textures, settings.FilterIndex);
    }
    glPopMatrix();
    glPopAttrib();
}

Result<TGLBMP> ComposeCellsIn3D(const Profile& profile, const PieceSheet& sheet, std::span<const std::size_t> visible,
                                const PieceTextures& textures, const RenderSettings& settings) {
    return CaptureOffScreen(sheet.resolution, "the 3D drawing",
                            [&] { DrawCellsIn3D(profile, sheet, visible, textures, settings); });
}

double DifferingShare(const TGLBMP& a, const TGLBMP& b) {
    // Pictures that are not RGB also count as wholly different, since the comparison reads three
    // bytes a pixel.
    if (a.Width != b.Width || a.Height != b.Height || a.Layout != PixelLayout::Rgb || b.Layout != PixelLayout::Rgb)
        return 1.0;
    const std::size_t pixels = static_cast<std::size_t>(a.Width) * a.Height;
    // Keeps two empty pictures from dividing 0 by 0.
    if (pixels == 0) return 0.0;
    std::size_t differing = 0;
    for (std::uint32_t y = 0; y < a.Height; ++y) {
        for (std::uint32_t x = 0; x < a.Width; ++x) {
            // One level in one channel is enough: 1 such pixel in a 2 x 2 picture gives 0.25.
            if (std::memcmp(a.At(x, y), b.At(x, y), 3) != 0) ++differing;
        }
    }
    return static_cast<double>(differing) / static_cast<double>(pixels);
}

}  // namespace quillane
