#include "profile/ProfileBake.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gl/FrameBuffer.h"
#include "scene/Fog.h"
#include "wallsheet/FrameCapture.h"
#include "wallsheet/WallSheet.h"

namespace quillane {

namespace {

// Far beyond the farthest row a profile may have (16 rows behind a setback of at most 2); only
// the near plane cuts anything off.
constexpr double kCameraFarPlane = 64.0;

// Which pieces a drawing of the sheet draws: the baked ones, or the right twins of the mirrored
// ones, each at its twin's sheet rectangle, the right way round.
enum class DrawnPieces { Baked, MirroredTwins };

// A sheet rectangle in OpenGL's rows, counted from the bottom, as the scissor and read-backs take it.
PixelRect RectFromBottom(const PieceSheet& sheet, const PixelRect& rect) {
    return {rect.x, sheet.sheet.height - rect.Bottom(), rect.width, rect.height};
}

// The drawing of a camera profile's sheet in the current frame buffer, of the sheet's size: its
// projection, the sheet cleared. Without `textures`, the pieces are plain white shapes.
void BeginCameraPieces(const PieceSheet& sheet, const PieceTextures* textures) {
    SetCameraProjection(*sheet.camera, sheet.resolution.viewWidth, sheet.resolution.viewHeight);
    glViewport(0, 0, sheet.resolution.viewWidth, sheet.resolution.viewHeight);
    BeginSheetDrawing();
    if (textures == nullptr) glDisable(GL_TEXTURE_2D);
}

void DrawPieceQuads(const SheetPiece& piece, const PieceTextures* textures, int filterIndex) {
    for (const PieceQuad& quad : piece.quads) {
        if (textures != nullptr) {
            DrawPieceQuad(quad, *textures, filterIndex);
            continue;
        }
        glBegin(GL_QUADS);
        for (const PieceCorner& corner : quad.corners) {
            glVertex3f(static_cast<float>(corner.x), static_cast<float>(corner.y), static_cast<float>(corner.z));
        }
        glEnd();
    }
}

// Draws a piece of a packed sheet alone, inside `clip` (rows from the bottom): the whole view,
// moved so that the piece's screen rectangle lands on its sheet rectangle, so the piece is drawn
// exactly as it is in the view (OpenGL counts rows from the bottom). The scissor only leaves
// fragments out; it never changes one.
void DrawPackedPiece(const PieceSheet& sheet, const SheetPiece& piece, const PixelRect& clip,
                     const PieceTextures* textures, int filterIndex) {
    const int viewHeight = sheet.resolution.viewHeight;
    glViewport(piece.sheet.x - piece.screen.x, sheet.sheet.height - piece.sheet.y + piece.screen.y - viewHeight,
               sheet.resolution.viewWidth, viewHeight);
    glScissor(clip.x, clip.y, clip.width, clip.height);
    DrawPieceQuads(piece, textures, filterIndex);
}

// Draws the pieces of a camera profile's sheet into the current frame buffer, of the sheet's size;
// without `textures`, as plain white shapes.
void DrawCameraPieces(const PieceSheet& sheet, bool packed, DrawnPieces drawn, const PieceTextures* textures,
                      int filterIndex) {
    BeginCameraPieces(sheet, textures);
    // Each piece alone inside its rectangle: nothing of a neighbour's drawing reaches it.
    if (packed) glEnable(GL_SCISSOR_TEST);
    for (const SheetPiece& piece : sheet.pieces) {
        if (piece.mirrored != (drawn == DrawnPieces::MirroredTwins)) continue;
        if (packed) {
            DrawPackedPiece(sheet, piece, RectFromBottom(sheet, piece.sheet), textures, filterIndex);
        } else {
            DrawPieceQuads(piece, textures, filterIndex);
        }
    }
    if (packed) glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, sheet.sheet.width, sheet.sheet.height);
}

// The pixels a packed sheet's baked pieces cover, in the first byte of each pixel, and those the
// mirrored pieces' right twins cover, the right way round, in the second: both from one pair of
// drawings read back once. The quads alone, unlit and untextured, so only the rasterisation counts.
// A pixel is covered when its byte is not 0.
Result<TGLBMP> CoverageOfBakedAndTwins(const PieceSheet& sheet) {
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    for (GLenum off : {GL_LIGHTING, GL_FOG, GL_BLEND, GL_ALPHA_TEST}) glDisable(off);
    // Each drawing writes (and clears) its own channel only.
    glColorMask(GL_TRUE, GL_FALSE, GL_FALSE, GL_FALSE);
    DrawCameraPieces(sheet, true, DrawnPieces::Baked, nullptr, 0);
    glColorMask(GL_FALSE, GL_TRUE, GL_FALSE, GL_FALSE);
    DrawCameraPieces(sheet, true, DrawnPieces::MirroredTwins, nullptr, 0);
    glPopAttrib();
    return CaptureViewport(PixelLayout::Rgb);
}

// A pixel of a left piece's sheet rectangle that its own quads leave empty and its twin covers,
// with the column the twin, drawn the right way round, has it in; rows from the picture's bottom.
struct TwinPixel {
    std::uint32_t column, mirroredColumn, row;
};
// The pixels one mirrored piece takes from its twin, and the box (rows from the bottom) that
// holds them where the twin is drawn: the twin is drawn and read back inside it alone.
struct TwinEdge {
    std::size_t piece;  // in the sheet's pieces
    PixelRect drawn;
    std::vector<TwinPixel> pixels;
};
using TwinEdges = std::vector<TwinEdge>;

// Everything the twin pixels depend on: the sizes, the camera, and each piece's rectangles and
// corners. Not the pictures, their texture coordinates or the settings.
std::string GeometryKey(const PieceSheet& sheet) {
    std::string key;
    const auto add = [&key](const auto& value) {
        key.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    add(sheet.resolution.viewWidth);
    add(sheet.resolution.viewHeight);
    add(sheet.sheet.width);
    add(sheet.sheet.height);
    add(sheet.camera->focal);
    add(sheet.camera->centreX);
    add(sheet.camera->centreY);
    add(sheet.camera->nearPlane);
    for (const SheetPiece& piece : sheet.pieces) {
        for (int value : {int{piece.mirrored}, piece.screen.x, piece.screen.y, piece.sheet.x, piece.sheet.y,
                          piece.sheet.width, piece.sheet.height, static_cast<int>(piece.quads.size())})
            add(value);
        for (const PieceQuad& quad : piece.quads) {
            for (const PieceCorner& corner : quad.corners) {
                add(corner.x);
                add(corner.y);
                add(corner.z);
            }
        }
    }
    return key;
}

Result<TwinEdges> FindTwinEdges(const PieceSheet& sheet) {
    Result<TGLBMP> coverage = CoverageOfBakedAndTwins(sheet);
    if (!coverage) return coverage.failure();
    TwinEdges edges;
    for (std::size_t index = 0; index < sheet.pieces.size(); ++index) {
        const SheetPiece& piece = sheet.pieces[index];
        if (!piece.mirrored) continue;
        TwinEdge edge{index, {}, {}};
        const PixelRect& rect = piece.sheet;
        int left = rect.Right(), right = rect.x, bottom = sheet.sheet.height, top = 0;
        for (int y = rect.y; y < rect.Bottom(); ++y) {
            const auto row = static_cast<std::uint32_t>(sheet.sheet.height - 1 - y);
            for (int x = rect.x; x < rect.Right(); ++x) {
                const auto column = static_cast<std::uint32_t>(x);
                const auto mirrored = static_cast<std::uint32_t>(rect.x + rect.Right() - 1 - x);
                if (coverage->At(mirrored, row)[1] == 0 || coverage->At(column, row)[0] != 0) continue;
                edge.pixels.push_back({column, mirrored, row});
                left = std::min(left, static_cast<int>(mirrored));
                right = std::max(right, static_cast<int>(mirrored) + 1);
                bottom = std::min(bottom, static_cast<int>(row));
                top = std::max(top, static_cast<int>(row) + 1);
            }
        }
        if (edge.pixels.empty()) continue;
        edge.drawn = {left, bottom, right - left, top - bottom};
        edges.push_back(std::move(edge));
    }
    return edges;
}

// The twin pixels depend on the geometry alone, while a batch bakes the same few geometries from
// many pictures on many threads: each is found once and kept. Every context draws through the
// same driver, so the rasterisation it stands for is the same in all of them.
Result<std::shared_ptr<const TwinEdges>> TwinEdgesOf(const PieceSheet& sheet) {
    // Enough for every resolution of a handful of profiles; an edited profile file makes new ones.
    constexpr std::size_t kKeptGeometries = 64;
    static std::mutex guard;
    static std::map<std::string, std::shared_ptr<const TwinEdges>> kept;
    std::string key = GeometryKey(sheet);
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (auto found = kept.find(key); found != kept.end()) return found->second;
    }
    Result<TwinEdges> found = FindTwinEdges(sheet);
    if (!found) return found.failure();
    auto edges = std::make_shared<const TwinEdges>(std::move(*found));
    const std::lock_guard<std::mutex> lock(guard);
    if (kept.size() >= kKeptGeometries) kept.clear();
    kept.emplace(std::move(key), edges);
    return edges;
}

// OpenGL gives a pixel whose centre lies exactly on an edge to the piece on the edge's right, so a
// left piece leaves the pixels on its edge towards the centre column to the centre piece, while
// its right twin, drawn where the engine puts it, takes them. Flipped, the left piece would leave
// them to nobody: the engine's view would have a seam there. So a left piece takes, beside its own
// pixels, those its twin covers, flipped, drawn as the twin draws them.
Status AddTwinEdges(TGLBMP& picture, const PieceSheet& sheet, const PieceTextures& textures, int filterIndex) {
    Result<std::shared_ptr<const TwinEdges>> edges = TwinEdgesOf(sheet);
    if (!edges) return edges.failure();
    if ((*edges)->empty()) return {};
    // Only the twins that give a pixel are drawn, each inside the box of the pixels it gives.
    BeginCameraPieces(sheet, &textures);
    glEnable(GL_SCISSOR_TEST);
    for (const TwinEdge& edge : **edges) DrawPackedPiece(sheet, sheet.pieces[edge.piece], edge.drawn, &textures, filterIndex);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, sheet.sheet.width, sheet.sheet.height);
    const std::size_t bytes = static_cast<std::size_t>(BytesPerPixel(picture.Layout));
    for (const TwinEdge& edge : **edges) {
        Result<TGLBMP> drawn = CaptureRect(edge.drawn, picture.Layout);
        if (!drawn) return drawn.failure();
        const auto left = static_cast<std::uint32_t>(edge.drawn.x), bottom = static_cast<std::uint32_t>(edge.drawn.y);
        for (const TwinPixel& pixel : edge.pixels)
            std::memcpy(picture.At(pixel.column, pixel.row), drawn->At(pixel.mirroredColumn - left, pixel.row - bottom),
                        bytes);
    }
    return {};
}

Result<TGLBMP> BakeCameraSheet(const PieceSheet& sheet, const Profile& profile, const PieceTextures& textures,
                               const RenderSettings& settings, const SheetColours& colours) {
    if (std::none_of(sheet.pieces.begin(), sheet.pieces.end(), [](const SheetPiece& p) { return !p.mirrored; }))
        return Fail("no piece of the profile is seen in this view");
    FrameBuffer target(sheet.sheet.width, sheet.sheet.height, FrameBuffer::Depth::None);
    if (!target.Complete()) return Fail("no off-screen buffer of the sheet's size");
    const bool packed = profile.layout == SheetLayout::Packed;
    DrawCameraPieces(sheet, packed, DrawnPieces::Baked, &textures, settings.FilterIndex);
    Result<TGLBMP> picture = CaptureViewport(SheetLayout(settings));
    if (!picture) return picture;
    // A "view" sheet holds every piece at its place, so there is no piece alone to add edges to.
    const bool mirrors =
        std::any_of(sheet.pieces.begin(), sheet.pieces.end(), [](const SheetPiece& p) { return p.mirrored; });
    if (packed && mirrors) {
        if (Status added = AddTwinEdges(*picture, sheet, textures, settings.FilterIndex); !added)
            return added.failure();
    }
    const int gutter = profile.layout == SheetLayout::Packed ? profile.gutter : 0;
    // The gutters are filled before the palette is applied, so a dither's spread of error meets the
    // piece's own colours at its edges, and again after it, so each gutter pixel is exactly the
    // index of the piece pixel beside it.
    ExtrudeGutters(*picture, sheet, gutter);
    if (colours.palette == nullptr) return picture;
    Result<TGLBMP> indexed = QuantisePicture(*picture, *colours.palette, colours.dither);
    if (indexed) ExtrudeGutters(*indexed, sheet, gutter);
    return indexed;
}

}  // namespace

void SetCameraProjection(const CameraView& view, int viewWidth, int viewHeight) {
    const double scale = view.nearPlane / view.focal;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-view.centreX * scale, (viewWidth - view.centreX) * scale, (view.centreY - viewHeight) * scale,
              view.centreY * scale, view.nearPlane, kCameraFarPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// A quad's fog distance is its depth before the eye: a cell is one unit, as the hallway's are, so
// the fog settings mean the same distances in both.
void DrawPieceQuad(const PieceQuad& quad, const PieceTextures& textures, int filterIndex) {
    glBindTexture(GL_TEXTURE_2D, textures.Slots(quad.picture)[filterIndex]);
    glBegin(GL_QUADS);
    glNormal3f(static_cast<float>(quad.normal[0]), static_cast<float>(quad.normal[1]),
               static_cast<float>(quad.normal[2]));
    for (const PieceCorner& corner : quad.corners) {
        glTexCoord2f(static_cast<float>(corner.s), static_cast<float>(corner.t));
        SetFogDistance(-corner.z);
        glVertex3f(static_cast<float>(corner.x), static_cast<float>(corner.y), static_cast<float>(corner.z));
    }
    glEnd();
}

void PieceTextures::Set(PiecePicture which, const TGLBMP& picture, WallAlpha alpha) {
    BuildWallTextures(slots_[Index(which)], picture, alpha);
    held_[Index(which)] = true;
    sizes_[Index(which)] = {static_cast<int>(picture.Width), static_cast<int>(picture.Height)};
}

void PieceTextures::Release() {
    for (int which = 0; which < kPiecePictureCount; ++which) Release(PiecePicture(which));
}

void PieceTextures::Release(PiecePicture which) {
    ReleaseWallTextures(slots_[Index(which)]);
    held_[Index(which)] = false;
    sizes_[Index(which)] = {};
}

bool KindHasPictures(PieceKind kind, const std::array<bool, kPiecePictureCount>& held) {
    const auto has = [&](PiecePicture picture) { return held[static_cast<std::size_t>(picture)]; };
    return has(kKindPictures[static_cast<std::size_t>(kind)]) && (kind != PieceKind::Door || has(PiecePicture::Wall));
}

Profile ProfileWithPictures(const Profile& profile, const std::array<bool, kPiecePictureCount>& held) {
    Profile baked = profile;
    if (profile.geometry == ProfileGeometry::Camera) {
        for (int kind = 0; kind < kPieceKindCount; ++kind)
            baked.kinds[kind] = profile.kinds[kind] && KindHasPictures(PieceKind(kind), held);
    }
    return baked;
}

void ExtrudeGutters(TGLBMP& sheet, const PieceSheet& pieces, int gutter) {
    if (gutter <= 0 || !sheet.HasPicture()) return;
    const int width = static_cast<int>(sheet.Width), height = static_cast<int>(sheet.Height);
    const std::size_t bytes = static_cast<std::size_t>(BytesPerPixel(sheet.Layout));
    // Rows are counted from the top here, as the rectangles are; the picture keeps its bottom row first.
    const auto at = [&](int x, int y) {
        return sheet.At(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(height - 1 - y));
    };
    for (const SheetPiece& piece : pieces.pieces) {
        const PixelRect& rect = piece.sheet;
        if (piece.mirrored || rect.Empty()) continue;
        const int top = std::max(0, rect.y - gutter), bottom = std::min(height, rect.Bottom() + gutter);
        const int left = std::max(0, rect.x - gutter), right = std::min(width, rect.Right() + gutter);
        for (int y = top; y < bottom; ++y) {
            const int fromY = std::clamp(y, rect.y, rect.Bottom() - 1);
            for (int x = left; x < right; ++x) {
                if (rect.Holds(x, y)) {
                    x = rect.Right() - 1;  // the piece's own pixels stay
                    continue;
                }
                std::memcpy(at(x, y), at(std::clamp(x, rect.x, rect.Right() - 1), fromY), bytes);
            }
        }
    }
}

Result<BakedSheet> BakeProfileSheet(const Profile& profile, std::size_t resolution, const AppConfig& config,
                                    const PieceTextures& textures, const RenderSettings& settings,
                                    const SheetColours& colours) {
    if (resolution >= profile.resolutions.size()) return Fail("the profile has no such resolution");
    if (!textures.Has(PiecePicture::Wall)) return Fail("no wall picture");
    const Profile baked = ProfileWithPictures(profile, textures.Held());
    Result<PieceSheet> pieces = PieceSheetOf(baked, resolution, config);
    if (!pieces) return pieces.failure();
    if (profile.geometry == ProfileGeometry::Format3) {
        Result<TGLBMP> sheet = RenderSheet(config, static_cast<int>(resolution) + 1, textures.Slots(PiecePicture::Wall),
                                           settings.FilterIndex, SheetLayout(settings), colours);
        if (!sheet) return sheet.failure();
        return BakedSheet{std::move(*pieces), std::move(*sheet)};
    }
    Result<TGLBMP> sheet = BakeCameraSheet(*pieces, baked, textures, settings, colours);
    if (!sheet) return sheet.failure();
    return BakedSheet{std::move(*pieces), std::move(*sheet)};
}

}  // namespace quillane
