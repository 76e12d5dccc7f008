#pragma once
#include <cstdint>
#include <string_view>

#include "base/MemoryBudget.h"

namespace quillane {

// The most pixels a picture may have before the desktop program asks whether to open it and
// `quillane render` refuses it (unless --max-pixels allows more): 128 megapixels. A picture of
// that size already holds 384 MB as 24-bit pixels and takes about 1.5 GB to open (its mipmap
// chain and the texture on top); no wall sheet shows more than a sliver of that detail, and the
// largest photos of everyday cameras stay below it. Careful readers elsewhere draw the line at
// the same order of size (128 megapixels, or warnings above 89 million pixels).
inline constexpr std::uint64_t kDefaultPixelBudget = 128'000'000;

// Everything that bounds what reading one picture may cost, given by the caller in one piece.
// The defaults are those of the desktop program; `quillane render` sets the budget and the
// memory from its options. Every limit is checked before the memory it guards is allocated.
struct PictureLimits {
    // The most pixels a picture may declare; one with more is refused after its first bytes.
    std::uint64_t pixelBudget = kDefaultPixelBudget;
    // The most bytes of a file that are read as its picture (what follows the end of a picture's
    // format, such as padding, is never read).
    std::uint64_t maxFileBytes = UINT32_MAX;

    // Run-length BMP data may declare millions of pixels and then skip over all of them: a
    // picture of more than `runLengthDoubtedPixels` pixels must have at least one pixel in
    // `runLengthLeastSetShare` set by its data. Up to 512 x 512 a picture may be left mostly blank
    // (a sprite on a skipped background, under a megabyte of pixels).
    std::uint64_t runLengthDoubtedPixels = std::uint64_t{1} << 18;
    std::uint64_t runLengthLeastSetShare = 2;

    // PNG: the most pixels a side may have, the most bytes one chunk may allocate, and the most
    // metadata chunks kept (libpng's own defaults, made explicit here).
    std::uint32_t pngMostSide = 1'000'000;
    std::uint32_t pngMostChunkBytes = 8'000'000;
    std::uint32_t pngMostChunks = 1000;

    // The memory every picture open at once shares (a run of `render`, whatever its number of
    // jobs): opening a picture reserves what it will take before decoding, and waits for it.
    // Without one, pictures take what they need.
    MemoryBudget* memory = nullptr;

    // The command-line options that raise the pixel budget and the memory, named in the reason
    // of a picture refused by either ("--max-pixels 300000000 renders it"); none on the desktop.
    std::string_view pixelBudgetOption;
    std::string_view memoryOption;
};

}  // namespace quillane
