#include "scene/MipmapChain.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <span>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    return {picture.Pixels.data(),
            picture.Pixels.size(),
            static_cast<int>(picture.Width),
            static_cast<int>(picture.Height),
            picture.Stride(),
            BytesPerPixel(picture.Layout)};
}

PixelRows RowsOf(const MipmapLevel& level) {
    return {level.pixels.data(),
            level.pixels.size(),
            level.width,
            level.height,
            static_cast<std::size_t>(level.width) * 3,
            3};
}

MipmapLevel HalfSizeOf(const PixelRows& source) {
    MipmapLevel level;
    level.width = source.width > 1 ? source.width / 2 : 1;
    level.height = source.height > 1 ? source.height / 2 : 1;
    level.pixels = PixelBuffer::ForOverwrite(static_cast<std::size_t>(level.width) * level.height * 3);
    return level;
}

// Rows [firstRow, endRow) of `level`, half of a source at least two pixels wide and tall.
void HalveRows(const PixelRows& source, MipmapLevel& level, int firstRow, int endRow) {
    std::uint8_t* out = level.pixels.data() + static_cast<std::size_t>(firstRow) * level.width * 3;
    for (int row = firstRow; row < endRow; ++row) {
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
}

MipmapLevel Halve(const PixelRows& source) {
    MipmapLevel level = HalfSizeOf(source);
    if (source.width > 1 && source.height > 1) {
        HalveRows(source, level, 0, level.height);
    } else {
        // A single row or column: pairs along it.
        std::uint8_t* out = level.pixels.data();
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

// Red, green, blue and a fourth lane that is never stored. One vector operation does the work of
// three float ones, and each lane's arithmetic is exactly that of a lone float (the same single
// precision operations in the same order), so the sums keep every bit.
using Lanes = float __attribute__((vector_size(16)));
using ByteLanes = std::uint8_t __attribute__((vector_size(4)));
using IntLanes = std::int32_t __attribute__((vector_size(16)));

Lanes Splat(float value) {
    return Lanes{value, value, value, value};
}

// Four bytes at once; the fourth, never used, belongs to the next pixel or row or to the padding
// at a row's end, which is why only pixels below the source's last row are read this way. On
// x86-64 the bytes are widened by interleaving them with zeros, two instructions, where the
// compiler's own widening goes byte by byte.
Lanes LoadPixel(const std::uint8_t* pixel) {
#if defined(__SSE2__)
    std::int32_t bytes;
    std::memcpy(&bytes, pixel, sizeof bytes);
    const __m128i zero = _mm_setzero_si128();
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero));
#else
    ByteLanes bytes;
    std::memcpy(&bytes, pixel, sizeof bytes);
    return __builtin_convertvector(__builtin_convertvector(bytes, IntLanes), Lanes);
#endif
}

void StoreAverage(Lanes sums, float area, std::uint8_t* out) {
    const Lanes average = sums / area;
    for (int channel = 0; channel < 3; ++channel) out[channel] = static_cast<std::uint8_t>(average[channel]);
}

// Sums of the three channels of one box, each source pixel weighted by how much of it the box
// covers. `Checked` reads count bytes past the end of the source as 0; only boxes on the source's
// last row need it, the others read four bytes at once.
template <bool Checked>
class BoxSums {
public:
    explicit BoxSums(const PixelRows& source) : source_(source) {}

    Lanes At(std::size_t offset) const {
        if constexpr (Checked) {
            return Lanes{Byte(offset), Byte(offset + 1), Byte(offset + 2), 0.0f};
        } else {
            return LoadPixel(source_.data + offset);
        }
    }
    void Add(std::size_t offset, float weight) { sums_ += At(offset) * weight; }
    // Whole pixels add their bytes as they are.
    void AddWhole(std::size_t offset) { sums_ += At(offset); }
    // The left and right columns of a row inside the box: both weighted, summed, then added.
    void AddSides(std::size_t left, float leftWeight, std::size_t right, float rightWeight) {
        sums_ += At(left) * leftWeight + At(right) * rightWeight;
    }
    void Store(float area, std::uint8_t* out) const { StoreAverage(sums_, area, out); }

private:
    float Byte(std::size_t offset) const {
        return offset < source_.size ? static_cast<float>(source_.data[offset]) : 0.0f;
    }

    const PixelRows& source_;
    Lanes sums_{};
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
    // A run of pixels along one edge of the box, `step` bytes apart: the partial first, the whole
    // ones between, the partial last, each also weighted by `crossWeight`, the share of it the box
    // covers the other way.
    const auto run = [&](std::size_t at, const BoxEdge& edge, std::size_t step, float crossWeight) {
        box.Add(at, crossWeight * (1 - edge.lowPart));
        for (int k = edge.lowWhole + 1; k < edge.highWhole; ++k) box.Add(at += step, crossWeight);
        box.Add(at += step, crossWeight * edge.highPart);
    };
    if (tallBox && wideBox) {
        // The top and bottom rows of the box: partial corners, whole pixels between.
        run(lowRow + first, x, pixel, 1 - y.lowPart);
        run(highRow + first, x, pixel, y.highPart);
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
        run(lowRow + first, y, stride, x.highPart - x.lowPart);
    } else if (wideBox) {
        run(lowRow + first, x, pixel, y.highPart - y.lowPart);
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

// How each output column's box lies across the source columns: the byte offset of its first
// column and its share of each column it touches, 1 - lowPart, 1 for every whole column, then
// highPart (or highPart - lowPart for a box inside one column). A box's weights are its share of a
// source row times these, which are exactly the weights ScaleBox takes: a product with 1 is exact.
struct ColumnShares {
    std::vector<std::size_t> offsets;
    std::vector<std::uint32_t> ends;  // column j's shares end at shares[ends[j]]
    std::vector<Lanes> shares;        // each share in all four lanes
};

ColumnShares SharesOf(const std::vector<BoxEdge>& columns, int bytesPerPixel) {
    ColumnShares result;
    result.offsets.reserve(columns.size());
    result.ends.reserve(columns.size());
    for (const BoxEdge& x : columns) {
        result.offsets.push_back(static_cast<std::size_t>(x.lowWhole) * bytesPerPixel);
        if (x.highWhole > x.lowWhole) {
            result.shares.push_back(Splat(1 - x.lowPart));
            for (int l = x.lowWhole + 1; l < x.highWhole; ++l) result.shares.push_back(Splat(1.0f));
            result.shares.push_back(Splat(x.highPart));
        } else {
            result.shares.push_back(Splat(x.highPart - x.lowPart));
        }
        result.ends.push_back(static_cast<std::uint32_t>(result.shares.size()));
    }
    return result;
}

// A row of boxes at most two source rows tall, none on the source's last row: the most common
// rows by far, as a side is scaled by less than 1.5. ScaleBox sums such a box source row by source
// row, column by column; so does this, without working out each box's shape and weights afresh.
void ScaleShortRow(const PixelRows& source, const ColumnShares& columns, const BoxEdge& y, float area,
                   std::uint8_t* out) {
    struct SourceRow {
        const std::uint8_t* pixels;
        Lanes share;
    };
    const bool tall = y.highWhole > y.lowWhole;
    const SourceRow sourceRows[] = {
        {source.data + static_cast<std::size_t>(y.lowWhole) * source.stride,
         Splat(tall ? 1 - y.lowPart : y.highPart - y.lowPart)},
        {source.data + static_cast<std::size_t>(y.highWhole) * source.stride, Splat(y.highPart)}};
    const std::span<const SourceRow> used(sourceRows, tall ? 2 : 1);
    const std::size_t pixel = static_cast<std::size_t>(source.bytesPerPixel);
    std::uint32_t begin = 0;
    for (std::size_t column = 0; column < columns.offsets.size(); ++column, out += 3) {
        const std::uint32_t end = columns.ends[column];
        Lanes sums{};
        for (const SourceRow& row : used) {
            const std::uint8_t* at = row.pixels + columns.offsets[column];
            for (std::uint32_t share = begin; share < end; ++share, at += pixel)
                sums += LoadPixel(at) * (row.share * columns.shares[share]);
        }
        StoreAverage(sums, area, out);
        begin = end;
    }
}

// Output rows [firstRow, endRow) of a scaled level.
void ScaleRows(const PixelRows& source, const std::vector<BoxEdge>& columns, const ColumnShares& shares,
               const std::vector<BoxEdge>& rows, float area, int firstRow, int endRow, std::uint8_t* out) {
    const std::size_t rowBytes = columns.size() * 3;
    for (int row = firstRow; row < endRow; ++row) {
        const BoxEdge& y = rows[static_cast<std::size_t>(row)];
        std::uint8_t* rowOut = out + static_cast<std::size_t>(row) * rowBytes;
        if (y.highWhole == source.height - 1) {
            ScaleRow<true>(source, columns, y, area, rowOut);
        } else if (y.highWhole - y.lowWhole <= 1) {
            ScaleShortRow(source, shares, y, area, rowOut);
        } else {
            ScaleRow<false>(source, columns, y, area, rowOut);
        }
    }
}

// Scaling a picture into a top level and, when the top level is at least 2 x 2, the level below.
class Scaling {
public:
    Scaling(const PixelRows& source, MipmapLevel& top, MipmapLevel* half) : source_(source), top_(top), half_(half) {
        columns_ = BoxEdges(source.width, top.width);
        rows_ = BoxEdges(source.height, top.height);
        // The last box may reach one row past the picture: it is taken from the last row.
        for (BoxEdge& row : rows_) row.highWhole = std::min(row.highWhole, source.height - 1);
        for (std::size_t i = 1; i < rows_.size(); ++i) rows_[i].lowWhole = rows_[i - 1].highWhole;
        shares_ = SharesOf(columns_, source.bytesPerPixel);
        area_ = (static_cast<float>(source.width) / top.width) * (static_cast<float>(source.height) / top.height);
    }

    // Top rows [firstRow, endRow), both even unless endRow is the last, a few at a time; each few
    // are halved into the level below while they are still in the processor's cache, instead of
    // being read back from memory once the whole level is done.
    void Rows(int firstRow, int endRow) const {
        constexpr int kRowsAtOnce = 16;
        for (int row = firstRow; row < endRow; row += kRowsAtOnce) {
            const int end = std::min(row + kRowsAtOnce, endRow);
            ScaleRows(source_, columns_, shares_, rows_, area_, row, end, top_.pixels.data());
            if (half_ != nullptr) HalveRows(RowsOf(top_), *half_, row / 2, end / 2);
        }
    }

private:
    const PixelRows& source_;
    MipmapLevel& top_;
    MipmapLevel* half_;
    std::vector<BoxEdge> columns_;
    std::vector<BoxEdge> rows_;
    ColumnShares shares_;
    float area_ = 0;
};

}  // namespace

std::uint32_t MipmapSide(std::uint32_t side) {
    if (side == 0) return 0;
    const int top = std::bit_width(side) - 1;
    const bool twoTopBits = top > 0 && (side >> (top - 1) & 1) != 0;
    return twoTopBits ? std::uint32_t{1} << (top + 1) : std::uint32_t{1} << top;
}

std::vector<MipmapLevel> ScaledLevels(const TGLBMP& picture, int width, int height) {
    const PixelRows source = RowsOf(picture);
    if (source.width == 2 * width && source.height == 2 * height) return HalvedFrom(source);

    std::vector<MipmapLevel> levels;
    // Room for every level up front: the threads below write into the first two.
    levels.reserve(std::bit_width(static_cast<unsigned>(std::max(width, height))) + 1);
    MipmapLevel& top = levels.emplace_back();
    top.width = width;
    top.height = height;
    top.pixels = PixelBuffer::ForOverwrite(static_cast<std::size_t>(width) * height * 3);
    MipmapLevel* half = width > 1 && height > 1 ? &levels.emplace_back(HalfSizeOf(RowsOf(top))) : nullptr;
    const Scaling scaling(source, top, half);

    // Rows are independent: a second thread takes the upper half of a large level (an even number
    // of rows, so that each thread halves rows of its own).
    constexpr std::size_t kPixelsWorthAThread = 1 << 18;
    const int split = top.pixels.size() / 3 >= kPixelsWorthAThread ? height / 4 * 2 : height;
    std::thread upper;
    if (split < height) upper = std::thread([&] { scaling.Rows(split, height); });
    scaling.Rows(0, split);
    if (upper.joinable()) upper.join();

    std::vector<MipmapLevel> below = HalvedFrom(RowsOf(levels.back()));
    std::move(below.begin(), below.end(), std::back_inserter(levels));
    return levels;
}

namespace {

// How one output pixel of a side lies over the source's pixels: the first it touches and how much
// of each (the share of that source pixel inside the output pixel), in source pixels.
struct Footprint {
    std::uint32_t first = 0;
    std::vector<double> shares;
};

std::vector<Footprint> Footprints(std::uint32_t sourceSide, std::uint32_t side) {
    const double step = static_cast<double>(sourceSide) / side;
    std::vector<Footprint> footprints(side);
    for (std::uint32_t i = 0; i < side; ++i) {
        const double low = i * step, high = std::min((i + 1) * step, static_cast<double>(sourceSide));
        Footprint& footprint = footprints[i];
        footprint.first = static_cast<std::uint32_t>(std::floor(low));
        for (std::uint32_t k = footprint.first; k < sourceSide && k < high; ++k)
            footprint.shares.push_back(std::min<double>(k + 1, high) - std::max<double>(k, low));
    }
    return footprints;
}

}  // namespace

TGLBMP FittedPicture(const TGLBMP& picture, std::uint32_t largestSide) {
    std::uint32_t width = MipmapSide(picture.Width), height = MipmapSide(picture.Height);
    while (width > largestSide || height > largestSide) {
        width = std::max(width / 2, 1u);
        height = std::max(height / 2, 1u);
    }
    TGLBMP fitted = *BlankPicture(width, height, picture.Layout);
    const int channels = BytesPerPixel(picture.Layout);
    const std::vector<Footprint> columns = Footprints(picture.Width, width);
    const std::vector<Footprint> rows = Footprints(picture.Height, height);
    // One output row at a time: the source rows under it, each spread over the output columns.
    std::vector<double> sums(std::size_t{width} * channels);
    for (std::uint32_t y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0.0);
        const Footprint& row = rows[y];
        double rowArea = 0;
        for (std::size_t r = 0; r < row.shares.size(); ++r) {
            const std::uint8_t* source = picture.At(0, row.first + static_cast<std::uint32_t>(r));
            rowArea += row.shares[r];
            for (std::uint32_t x = 0; x < width; ++x) {
                const Footprint& column = columns[x];
                const std::uint8_t* pixel = source + std::size_t{column.first} * channels;
                for (double share : column.shares) {
                    const double weight = share * row.shares[r];
                    for (int c = 0; c < channels; ++c) sums[std::size_t{x} * channels + c] += weight * pixel[c];
                    pixel += channels;
                }
            }
        }
        std::uint8_t* out = fitted.At(0, y);
        for (std::uint32_t x = 0; x < width; ++x) {
            double columnArea = 0;
            for (double share : columns[x].shares) columnArea += share;
            for (int c = 0; c < channels; ++c) {
                const double average = sums[std::size_t{x} * channels + c] / (rowArea * columnArea);
                out[std::size_t{x} * channels + c] = static_cast<std::uint8_t>(std::clamp(average + 0.5, 0.0, 255.0));
            }
        }
    }
    return fitted;
}

std::vector<MipmapLevel> HalvedLevels(const TGLBMP& picture) {
    return HalvedFrom(RowsOf(picture));
}

}  // namespace quillane
