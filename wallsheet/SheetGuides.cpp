/*
 * Lays out and draws labelled outlines of a sheet's pieces. GuidesOver supplies the sheet's size
 * and mean colour, LayOutGuides turns the engine's rectangles into outlines and shared labels, and
 * LayOutLabelledGuides finds the label boxes and picks the colours. The resulting SheetGuides is
 * plain data, which RasteriseGuides turns into an RGBA picture with plates from LabelPicture,
 * whose letters come from LabelInk. Layout rows count downwards while pictures store the bottom
 * row first; SetPixel converts between the two when writing.
 */
#include "wallsheet/SheetGuides.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <tuple>

#include "scene/PixelFont.h"

namespace quillane {

namespace {

// The size of a label's box: its letters and the margin around them.
std::array<int, 2> BoxSize(const std::vector<std::string>& lines) {
    std::size_t longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, line.size());
    // The longest line sets the width. The last line needs no gap below it, so one gap is taken
    // off the height.
    return {LineWidth(static_cast<int>(longest)) + 2 * kGuideLabelMargin,
            static_cast<int>(lines.size()) * kLineAdvance - (kLineAdvance - kGlyphHeight) + 2 * kGuideLabelMargin};
}

// Where a label lies: of the boxes that touch its rectangle and lie in the sheet, the one that
// covers the least of other labels (kept kGuideLabelGap apart), then lies the most inside its own
// rectangle's outline, then covers the least of the pieces it does not lie in, then is nearest
// the rectangle's top-left corner.
PixelRect PlaceLabel(const SheetGuides& guides, const GuideLabel& label, const std::vector<PixelRect>& placed,
                     std::array<int, 2> size) {
    const PixelRect own = ClippedTo(PixelRectOf(label.rect), guides.width, guides.height);
    const PixelRect inside = Grown(own, -1);
    std::vector<PixelRect> others;
    for (const PixelRect& outline : guides.outlines) {
        // A rectangle that contains this one is left out: a label inside its own piece could not
        // help covering it, and the cost would say nothing.
        if (outline != own && !outline.Contains(own) && !outline.Empty()) others.push_back(outline);
    }
    // A box larger than the sheet leaves 0 as the only position; SetPixel later drops what hangs
    // over the edge.
    const int lastLeft = std::max(0, guides.width - size[0]);
    const int lastTop = std::max(0, guides.height - size[1]);
    using Cost = std::tuple<std::int64_t, std::int64_t, std::int64_t, int>;
    // The first cost is the largest possible, so the first box tried replaces it.
    Cost best{std::numeric_limits<std::int64_t>::max(), 0, 0, 0};
    PixelRect bestBox{0, 0, size[0], size[1]};
    // The search runs from the box touching the rectangle's top edge from above to touching its
    // bottom edge from below, and likewise sideways. A piece at x 100, 50 wide, with a box 30 wide
    // tries left from 70 to 150, as far as the sheet allows.
    for (int top = std::clamp(own.y - size[1], 0, lastTop); top <= std::clamp(own.Bottom(), 0, lastTop); ++top) {
        for (int left = std::clamp(own.x - size[0], 0, lastLeft); left <= std::clamp(own.Right(), 0, lastLeft);
             ++left) {
            const PixelRect box{left, top, size[0], size[1]};
            const std::int64_t outside = std::int64_t{size[0]} * size[1] - OverlapArea(box, inside);
            // Once a place clear of labels is found, nothing further outside can beat it.
            if (std::get<0>(best) == 0 && outside > std::get<1>(best)) continue;
            std::int64_t onLabels = 0;
            for (const PixelRect& other : placed) onLabels += OverlapArea(Grown(box, kGuideLabelGap), other);
            // Only a strictly worse overlap is dropped here; a tie still has to be decided by the
            // later parts of the cost.
            if (onLabels > std::get<0>(best)) continue;
            std::int64_t onOthers = 0;
            for (const PixelRect& other : others) onOthers += OverlapArea(box, other);
            const Cost cost{onLabels, outside, onOthers, std::abs(left - inside.x) + std::abs(top - inside.y)};
            // Tuples compare part by part from the left, so a later part counts only when the
            // earlier ones are equal. On a full tie the box found first stays, which is the higher
            // one, then the one further left.
            if (cost < best) {
                best = cost;
                bestBox = box;
            }
        }
    }
    return bestBox;
}

// The square root is left out because the distances are only compared with one another.
double DistanceSquared(GuideColour a, GuideColour b) {
    const double red = a.red - b.red, green = a.green - b.green, blue = a.blue - b.blue;
    return red * red + green * green + blue * blue;
}

// How light a colour looks, 0 to 1 (sRGB's relative luminance).
double RelativeLuminance(GuideColour colour) {
    auto linear = [](std::uint8_t value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

// Black or white, whichever contrasts more with `colour`: (lighter + 0.05) / (darker + 0.05)
// against black is larger from a luminance of 0.179 up.
GuideColour PlateFor(GuideColour colour) {
    // At 0.179 both contrasts are about 4.58. Pure red, with a luminance of 0.2126, gets a black
    // plate; pure blue, with 0.0722, gets a white one.
    return RelativeLuminance(colour) >= 0.179 ? GuideColour{0, 0, 0} : GuideColour{255, 255, 255};
}

// Writes four bytes, so the picture has to be RGBA. Positions outside it are ignored, which lets
// callers draw boxes that overhang the sheet. The old pixel is replaced, not blended.
void SetPixel(TGLBMP& picture, int x, int y, GuideColour colour, std::uint8_t alpha) {
    if (x < 0 || y < 0 || x >= static_cast<int>(picture.Width) || y >= static_cast<int>(picture.Height)) return;
    // Sheet rows count downwards; the picture's first row is the bottom one.
    std::uint8_t* pixel = picture.At(static_cast<std::uint32_t>(x), picture.Height - 1 - static_cast<std::uint32_t>(y));
    pixel[0] = colour.red;
    pixel[1] = colour.green;
    pixel[2] = colour.blue;
    pixel[3] = alpha;
}

}  // namespace

GuideColour MeanColour(const TGLBMP& picture) {
    if (!picture.HasPicture() || picture.Width == 0 || picture.Height == 0) return {};
    // Each pixel counts by its alpha: what a clear pixel holds is never seen.
    std::array<std::uint64_t, 3> sums{};
    std::uint64_t weight = 0;
    // One opaque white pixel adds 65025 to a sum, so 32 bits would overflow after about 66,000 of
    // them.
    const auto add = [&](std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) {
        sums[0] += std::uint64_t{red} * alpha;
        sums[1] += std::uint64_t{green} * alpha;
        sums[2] += std::uint64_t{blue} * alpha;
        weight += alpha;
    };
    const std::size_t pixelBytes = static_cast<std::size_t>(BytesPerPixel(picture.Layout));
    for (std::uint32_t row = 0; row < picture.Height; ++row) {
        // The pointer is fetched anew for every row, since rows may end in padding that must not
        // be read as pixels.
        const std::uint8_t* pixel = picture.At(0, row);
        for (std::uint32_t column = 0; column < picture.Width; ++column, pixel += pixelBytes) {
            switch (picture.Layout) {
                case PixelLayout::Rgb:
                    add(pixel[0], pixel[1], pixel[2], 255);
                    break;
                case PixelLayout::Rgba:
                    add(pixel[0], pixel[1], pixel[2], pixel[3]);
                    break;
                case PixelLayout::Indexed:
                    // An index beyond the palette has no colour and adds neither to the sums nor
                    // to the weight.
                    if (pixel[0] < picture.Palette.size()) {
                        const PaletteEntry& entry = picture.Palette[pixel[0]];
                        add(entry.red, entry.green, entry.blue, entry.alpha);
                    }
                    break;
            }
        }
    }
    // A fully transparent picture has no weight to divide by and gives the default colour, like an
    // empty one.
    if (weight == 0) return {};
    // Adding half the weight rounds to the nearest value: sum 3 over weight 2 gives (3 + 1) / 2 =
    // 2.
    auto mean = [&](int channel) { return static_cast<std::uint8_t>((sums[channel] + weight / 2) / weight); };
    return {mean(0), mean(1), mean(2)};
}

// Gives three lines: the names, the top-left corner and the exclusive bottom-right corner, such as
// "A3 B3", "0,0" and "64,128".
std::vector<std::string> LabelLines(const std::vector<std::string_view>& names, const EngineRect& rect) {
    std::string joined;
    for (std::string_view name : names) {
        if (!joined.empty()) joined += ' ';
        joined += name;
    }
    return {joined, std::to_string(rect.left) + "," + std::to_string(rect.top),
            std::to_string(rect.right) + "," + std::to_string(rect.bottom)};
}

GuideColour GuideInkAgainst(GuideColour sheetMean) {
    // When two inks are equally far from the mean, the earlier one in kGuideInks wins.
    return *std::max_element(kGuideInks.begin(), kGuideInks.end(), [&](GuideColour a, GuideColour b) {
        return DistanceSquared(a, sheetMean) < DistanceSquared(b, sheetMean);
    });
}

// Expects labels with their rectangle and lines filled in, because the lines decide the box size;
// the boxes are set here. The outlines must already be in `guides` when PlaceLabel runs, as it
// reads them from there.
SheetGuides LayOutLabelledGuides(std::vector<PixelRect> outlines, std::vector<GuideLabel> labels, int width, int height,
                                 GuideColour sheetMean) {
    SheetGuides guides;
    guides.width = width;
    guides.height = height;
    guides.outlines = std::move(outlines);
    guides.labels = std::move(labels);
    // The smallest pieces have the fewest places of their own: they choose first. The labels stay
    // in the layout's order.
    std::vector<std::size_t> order(guides.labels.size());
    std::iota(order.begin(), order.end(), 0);
    // Indices are sorted instead of the labels themselves. Being stable, the sort lets pieces of
    // equal area choose in layout order, so the same input gives the same places.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const PixelRect first = PixelRectOf(guides.labels[a].rect);
        const PixelRect second = PixelRectOf(guides.labels[b].rect);
        return std::int64_t{first.width} * first.height < std::int64_t{second.width} * second.height;
    });
    std::vector<PixelRect> placed;
    for (std::size_t index : order) {
        GuideLabel& label = guides.labels[index];
        label.box = PlaceLabel(guides, label, placed, BoxSize(label.lines));
        // The boxes placed so far are what the next label has to avoid.
        placed.push_back(label.box);
    }
    guides.ink = GuideInkAgainst(sheetMean);
    // The plate is chosen against the ink, not the sheet, so the ink must be set first.
    guides.plate = PlateFor(guides.ink);
    return guides;
}

SheetGuides LayOutGuides(int wallResolution, int width, int height, GuideColour sheetMean) {
    const EngineSheetFormat& format = EngineFormat(wallResolution);
    std::vector<PixelRect> outlines;
    std::vector<GuideLabel> labels;
    for (int piece = 0; piece < kEnginePieceCount; ++piece) {
        // Outlines are cut to the sheet, whereas the labels below keep the engine's full
        // rectangle, so the printed coordinates remain the engine's own.
        outlines.push_back(ClippedTo(PixelRectOf(format.rects[piece]), width, height));
        auto same = std::find_if(labels.begin(), labels.end(),
                                 [&](const GuideLabel& label) { return label.rect == format.rects[piece]; });
        // Pieces cut from the same rectangle share one label that lists all their names; separate
        // labels would compete for the same place.
        if (same != labels.end()) {
            same->pieces.push_back(EnginePiece(piece));
        } else {
            labels.push_back({{EnginePiece(piece)}, format.rects[piece], {}, {}});
        }
    }
    // The lines wait until the loop above has ended, since a later piece may still add its name to
    // a label.
    for (GuideLabel& label : labels) {
        std::vector<std::string_view> names;
        for (EnginePiece piece : label.pieces) names.push_back(kEnginePieceNames[static_cast<int>(piece)]);
        label.lines = LabelLines(names, label.rect);
    }
    return LayOutLabelledGuides(std::move(outlines), std::move(labels), width, height, sheetMean);
}

SheetGuides GuidesOver(int wallResolution, const TGLBMP& sheet) {
    return LayOutGuides(wallResolution, static_cast<int>(sheet.Width), static_cast<int>(sheet.Height),
                        MeanColour(sheet));
}

// One byte per pixel of the box, top row first: 1 for a letter, 0 for the plate.
std::vector<std::uint8_t> LabelInk(const GuideLabel& label) {
    const int width = label.box.width;
    std::vector<std::uint8_t> ink(static_cast<std::size_t>(std::max(0, width * label.box.height)), 0);
    for (std::size_t line = 0; line < label.lines.size(); ++line) {
        const int top = kGuideLabelMargin + static_cast<int>(line) * kLineAdvance;
        for (std::size_t index = 0; index < label.lines[line].size(); ++index) {
            const GlyphRows* glyph = GlyphOf(label.lines[line][index]);
            // A character without a glyph leaves a blank of normal width, as `left` follows from
            // the index.
            if (glyph == nullptr) continue;
            const int left = kGuideLabelMargin + static_cast<int>(index) * kGlyphAdvance;
            for (int y = 0; y < kGlyphHeight; ++y) {
                for (int x = 0; x < kGlyphWidth; ++x) {
                    const std::size_t cell = static_cast<std::size_t>((top + y) * width + left + x);
                    // Without the check against the width, ink past the right edge would wrap: in
                    // a box 20 wide, column 21 of row 0 is cell 21, which is column 1 of row 1.
                    // The second check stops ink below the box.
                    if (GlyphInk(*glyph, x, y) && left + x < width && cell < ink.size()) ink[cell] = 1;
                }
            }
        }
    }
    return ink;
}

TGLBMP LabelPicture(const SheetGuides& guides, const GuideLabel& label) {
    TGLBMP picture;
    picture.Width = static_cast<std::uint32_t>(std::max(label.box.width, 0));
    picture.Height = static_cast<std::uint32_t>(std::max(label.box.height, 0));
    picture.Layout = PixelLayout::Rgba;
    picture.Pixels = PixelBuffer(picture.Stride() * picture.Height);
    const std::vector<std::uint8_t> ink = LabelInk(label);
    for (std::uint32_t y = 0; y < picture.Height; ++y) {
        for (std::uint32_t x = 0; x < picture.Width; ++x) {
            // LabelInk uses the same width and row order, so x and y address the same cell here.
            const bool letter = ink[y * picture.Width + x] != 0;
            SetPixel(picture, static_cast<int>(x), static_cast<int>(y), letter ? guides.ink : guides.plate,
                     letter ? 255 : kGuidePlateAlpha);
        }
    }
    return picture;
}

TGLBMP RasteriseGuides(const SheetGuides& guides) {
    TGLBMP picture;
    picture.Width = static_cast<std::uint32_t>(std::max(guides.width, 0));
    picture.Height = static_cast<std::uint32_t>(std::max(guides.height, 0));
    picture.Layout = PixelLayout::Rgba;
    picture.Pixels = PixelBuffer(picture.Stride() * picture.Height);
    for (const PixelRect& outline : guides.outlines) {
        // Without this skip, an outline of no height but some width would still draw two rows.
        if (outline.Empty()) continue;
        for (int x = outline.x; x < outline.Right(); ++x) {
            SetPixel(picture, x, outline.y, guides.ink, 255);
            // Right and Bottom are exclusive, so the last column and row lie one pixel before them
            // and the outline stays within its piece.
            SetPixel(picture, x, outline.Bottom() - 1, guides.ink, 255);
        }
        for (int y = outline.y; y < outline.Bottom(); ++y) {
            SetPixel(picture, outline.x, y, guides.ink, 255);
            SetPixel(picture, outline.Right() - 1, y, guides.ink, 255);
        }
    }
    // Labels over the outlines: a label is read, an outline under it is still seen beside it.
    for (const GuideLabel& label : guides.labels) {
        const TGLBMP plate = LabelPicture(guides, label);
        for (std::uint32_t y = 0; y < plate.Height; ++y) {
            for (std::uint32_t x = 0; x < plate.Width; ++x) {
                // The plate is stored bottom row first, so its rows are turned back here: for a
                // plate 20 high, y 0 reads row 19. SetPixel then turns them again for the larger
                // picture.
                const std::uint8_t* pixel = plate.At(x, plate.Height - 1 - y);
                SetPixel(picture, label.box.x + static_cast<int>(x), label.box.y + static_cast<int>(y),
                         {pixel[0], pixel[1], pixel[2]}, pixel[3]);
            }
        }
    }
    return picture;
}

}  // namespace quillane
