#include "scene/MipmapChain.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <thread>

namespace quillane {

namespace {

// A read-only view of pixels with any stride and 3 or 4 bytes a pixel.
struct PixelRows {
    const std::uint8_t* data;
    std::size_t size;  // bytes
    int width;
    int height;
    std::size_t stride;
    int bytesPerPixel;
    const std::uint8_t* at(int column, int row) const {
        return data + static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(column) * bytesPerPixel;
    }
};

PixelRows RowsOf(const TGLBMP& picture) {
    return {picture.Pixels.data(), picture.Pixels.size(), static_cast<int>(picture.Width), picture.Height,
            picture.Stride(), picture.BitsPerPixel == 32 ? 4 : 3};
}

PixelRows RowsOf(const MipmapLevel& level) {
    return {level.pixels.data(), level.pixels.size(), level.width, level.height,
            static_cast<std::size_t>(level.width) * 3, 3};
}

MipmapLevel Halve(const PixelRows& source) {
    MipmapLevel level;
    level.width = source.width > 1 ? source.width / 2 : 1;
    level.height = source.height > 1 ? source.height / 2 : 1;
    level.pixels.resize(static_cast<std::size_t>(level.width) * level.height * 3);
    std::uint8_t* out = level.pixels.data();
    if (source.width > 1 && source.height > 1) {
        for (int row = 0; row < level.height; ++row) {
            for (int column = 0; column < level.width; ++column) {
                const std::uint8_t* a = source.at(2 * column, 2 * row);
                const std::uint8_t* b = a + source.bytesPerPixel;
                const std::uint8_t* c = source.at(2 * column, 2 * row + 1);
                const std::uint8_t* d = c + source.bytesPerPixel;
                for (int channel = 0; channel < 3; ++channel) {
                    *out++ = static_cast<std::uint8_t>((a[channel] + b[channel] + c[channel] + d[channel] + 2) / 4);
                }
            }
        }
    } else {
        // A single row or column: pairs along it.
        const int count = level.width * level.height;
        for (int i = 0; i < count; ++i) {
            const std::uint8_t* a = source.width > 1 ? source.at(2 * i, 0) : source.at(0, 2 * i);
            const std::uint8_t* b = source.width > 1 ? source.at(2 * i + 1, 0) : source.at(0, 2 * i + 1);
            for (int channel = 0; channel < 3; ++channel)
                *out++ = static_cast<std::uint8_t>((a[channel] + b[channel]) / 2);
        }
    }
    return level;
}

std::vector<MipmapLevel> HalvedFrom(PixelRows source) {
    std::vector<MipmapLevel> levels;
    // Room for every level up front, so `source` can point into the last one.
    levels.reserve(std::bit_width(static_cast<unsigned>(std::max(source.width, source.height))));
    while (source.width > 1 || source.height > 1) {
        levels.push_back(Halve(source));
        source = RowsOf(levels.back());
    }
    return levels;
}

// Where the box filter's boxes lie along one axis, as whole pixel indices and fractions. Each box
// starts where the one before ended; the step's fraction is added up in float, box after box,
// as gluBuild2DMipmaps adds it, so every edge carries the same rounding.
struct BoxEdge {
    int lowWhole;
    float lowPart;
    int highWhole;
    float highPart;
};

std::vector<BoxEdge> BoxEdges(int sourceSide, int side) {
    const float step = static_cast<float>(sourceSide) / side;
    const int stepWhole = static_cast<int>(std::floor(step));
    const float stepPart = step - stepWhole;
    std::vector<BoxEdge> edges(static_cast<std::size_t>(side));
    BoxEdge edge{0, 0, stepWhole, stepPart};
    for (BoxEdge& out : edges) {
        out = edge;
        edge.lowWhole = edge.highWhole;
        edge.lowPart = edge.highPart;
        edge.highWhole += stepWhole;
        edge.highPart += stepPart;
        if (edge.highPart > 1) {
            edge.highPart -= 1.0f;
            ++edge.highWhole;
        }
    }
    return edges;
}

// Sums of the three channels of one box, each source pixel weighted by how much of it the box
// covers; kept as three plain floats so they stay in registers. `Checked` reads count bytes past
// the end of the source as 0; only boxes on the source's last row need it.
template <bool Checked>
class BoxSums {
public:
    explicit BoxSums(const PixelRows& source) : source_(source) {}

    float At(std::size_t offset) const {
        if constexpr (Checked) {
            if (offset >= source_.size) return 0.0f;
        }
        return static_cast<float>(source_.data[offset]);
    }
    void Add(std::size_t offset, float weight) {
        red += At(offset) * weight;
        green += At(offset + 1) * weight;
        blue += At(offset + 2) * weight;
    }
    // Whole pixels add their bytes as they are.
    void AddWhole(std::size_t offset) {
        red += At(offset);
        green += At(offset + 1);
        blue += At(offset + 2);
    }
    // The left and right columns of a row inside the box: both weighted, summed, then added.
    void AddSides(std::size_t left, float leftWeight, std::size_t right, float rightWeight) {
        red += At(left) * leftWeight + At(right) * rightWeight;
        green += At(left + 1) * leftWeight + At(right + 1) * rightWeight;
        blue += At(left + 2) * leftWeight + At(right + 2) * rightWeight;
    }
    void Store(float area, std::uint8_t* out) const {
        out[0] = static_cast<std::uint8_t>(red / area);
        out[1] = static_cast<std::uint8_t>(green / area);
        out[2] = static_cast<std::uint8_t>(blue / area);
    }

private:
    const PixelRows& source_;
    float red = 0, green = 0, blue = 0;
};

// One output pixel: the box (x, y) over the source, summed in the order gluBuild2DMipmaps sums it.
template <bool Checked>
void ScaleBox(const PixelRows& source, const BoxEdge& x, const BoxEdge& y, float area, std::uint8_t* out) {
    BoxSums<Checked> box(source);
    const std::size_t stride = source.stride;
    const std::size_t pixel = static_cast<std::size_t>(source.bytesPerPixel);
    const std::size_t first = static_cast<std::size_t>(x.lowWhole) * pixel;
    const std::size_t lowRow = static_cast<std::size_t>(y.lowWhole) * stride;
    const std::size_t highRow = static_cast<std::size_t>(y.highWhole) * stride;
    const bool tallBox = y.highWhole > y.lowWhole;
    const bool wideBox = x.highWhole > x.lowWhole;
    if (tallBox && wideBox) {
        // The top and bottom rows of the box: partial corners, whole pixels between.
        const auto edgeRow = [&](std::size_t rowStart, float rowWeight) {
            std::size_t at = rowStart + first;
            box.Add(at, rowWeight * (1 - x.lowPart));
            for (int l = x.lowWhole + 1; l < x.highWhole; ++l) box.Add(at += pixel, rowWeight);
            box.Add(at += pixel, rowWeight * x.highPart);
        };
        edgeRow(lowRow, 1 - y.lowPart);
        edgeRow(highRow, y.highPart);
        // The left and right columns of the rows between, one pixel further along per row.
        std::size_t left = lowRow + first;
        std::size_t right = left + static_cast<std::size_t>(x.highWhole - x.lowWhole) * pixel;
        for (int m = y.lowWhole + 1; m < y.highWhole; ++m) {
            left += stride;
            right += stride;
            box.AddSides(left, 1 - x.lowPart, right, x.highPart);
            left += pixel;
            right += pixel;
        }
    } else if (tallBox) {
        const float columnWeight = x.highPart - x.lowPart;
        std::size_t at = lowRow + first;
        box.Add(at, (1 - y.lowPart) * columnWeight);
        for (int m = y.lowWhole + 1; m < y.highWhole; ++m) box.Add(at += stride, columnWeight);
        box.Add(at += stride, columnWeight * y.highPart);
    } else if (wideBox) {
        const float rowWeight = y.highPart - y.lowPart;
        std::size_t at = lowRow + first;
        box.Add(at, (1 - x.lowPart) * rowWeight);
        for (int l = x.lowWhole + 1; l < x.highWhole; ++l) box.Add(at += pixel, rowWeight);
        box.Add(at += pixel, rowWeight * x.highPart);
    } else {
        box.Add(lowRow + first, (y.highPart - y.lowPart) * (x.highPart - x.lowPart));
    }
    // The pixels wholly inside the box.
    for (int m = y.lowWhole + 1; m < y.highWhole; ++m) {
        std::size_t at = static_cast<std::size_t>(m) * stride + first + pixel;
        for (int l = x.lowWhole + 1; l < x.highWhole; ++l, at += pixel) box.AddWhole(at);
    }
    box.Store(area, out);
}

template <bool Checked>
void ScaleRow(const PixelRows& source, const std::vector<BoxEdge>& columns, const BoxEdge& y, float area,
              std::uint8_t* out) {
    for (const BoxEdge& x : columns) {
        ScaleBox<Checked>(source, x, y, area, out);
        out += 3;
    }
}

// Output rows [firstRow, endRow) of a scaled level.
void ScaleRows(const PixelRows& source, const std::vector<BoxEdge>& columns, const std::vector<BoxEdge>& rows,
               float area, int firstRow, int endRow, std::uint8_t* out) {
    const std::size_t rowBytes = columns.size() * 3;
    for (int row = firstRow; row < endRow; ++row) {
        const BoxEdge& y = rows[static_cast<std::size_t>(row)];
        std::uint8_t* rowOut = out + static_cast<std::size_t>(row) * rowBytes;
        if (y.highWhole == source.height - 1) {
            ScaleRow<true>(source, columns, y, area, rowOut);
        } else {
            ScaleRow<false>(source, columns, y, area, rowOut);
        }
    }
}

}  // namespace

std::uint32_t MipmapSide(std::uint32_t side) {
    if (side == 0) return 0;
    const int top = std::bit_width(side) - 1;
    const bool twoTopBits = top > 0 && (side >> (top - 1) & 1) != 0;
    return twoTopBits ? std::uint32_t{1} << (top + 1) : std::uint32_t{1} << top;
}

MipmapLevel ScaledLevel(const TGLBMP& picture, int width, int height) {
    const PixelRows source = RowsOf(picture);
    if (source.width == 2 * width && source.height == 2 * height) return Halve(source);

    MipmapLevel level;
    level.width = width;
    level.height = height;
    level.pixels.resize(static_cast<std::size_t>(width) * height * 3);
    const std::vector<BoxEdge> columns = BoxEdges(source.width, width);
    std::vector<BoxEdge> rows = BoxEdges(source.height, height);
    // The last box may reach one row past the picture: it is taken from the last row.
    for (BoxEdge& row : rows) row.highWhole = std::min(row.highWhole, source.height - 1);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        rows[i].lowWhole = rows[i - 1].highWhole;
    }
    const float area = (static_cast<float>(source.width) / width) * (static_cast<float>(source.height) / height);

    // Rows are independent: a second thread takes the upper half of a large level.
    constexpr std::size_t kPixelsWorthAThread = 1 << 18;
    const int split = level.pixels.size() / 3 >= kPixelsWorthAThread ? height / 2 : height;
    std::thread upper;
    if (split < height) {
        upper = std::thread(ScaleRows, std::cref(source), std::cref(columns), std::cref(rows), area, split, height,
                            level.pixels.data());
    }
    ScaleRows(source, columns, rows, area, 0, split, level.pixels.data());
    if (upper.joinable()) upper.join();
    return level;
}

std::vector<MipmapLevel> HalvedLevels(const TGLBMP& picture) { return HalvedFrom(RowsOf(picture)); }

std::vector<MipmapLevel> HalvedLevels(const MipmapLevel& top) { return HalvedFrom(RowsOf(top)); }

}  // namespace quillane
