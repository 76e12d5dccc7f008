// Decoding and encoding a 1024 x 1024 picture in each format through the picture buffer's codecs,
// each beside the same work done with no layer of ours: a memcpy-and-swap pass for BMP, libpng and
// TurboJPEG called directly for PNG and JPEG. Pairs are named Ours_... and Raw_...; on a busy
// machine compare them with --benchmark_enable_random_interleaving=true --benchmark_repetitions=9.
#include <benchmark/benchmark.h>
#include <png.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "imageio/BmpCodec.h"
#include "imageio/JpegCodec.h"
#include "imageio/PngCodec.h"

namespace quillane {
namespace {

constexpr std::uint32_t kSide = 1024;
// 3072 bytes, a multiple of four, so BMP rows need no padding and the raw passes can treat the
// pixels as one block.
constexpr std::size_t kStride = kSide * 3;
// A 14-byte file header and a 40-byte info header; the raw BMP passes place the pixels right
// behind them.
constexpr int kBmpHeaderBytes = 54;

// A photo-like picture: smooth gradients with a little noise, so that PNG and JPEG work as they
// would on a wall texture.
const TGLBMP& Picture() {
    // Built on the first call and shared afterwards, so the benchmarks all work on the same
    // pixels.
    static const TGLBMP picture = [] {
        TGLBMP p = *BlankPicture(kSide, kSide, PixelLayout::Rgb);
        // A fixed seed makes the picture the same in each run, which keeps timings and compressed
        // sizes comparable.
        std::uint32_t noise = 12345;
        for (std::uint32_t y = 0; y < kSide; ++y)
            for (std::uint32_t x = 0; x < kSide; ++x) {
                // Unsigned arithmetic wraps by definition. The bytes below take their noise from
                // the high bits, because the low bits of such a generator repeat after short
                // periods.
                noise = noise * 1103515245u + 12345u;
                std::uint8_t* px = p.Pixels.data() + y * kStride + 3 * x;
                // The noise adds 0 to 15, so the sum can pass 255 and wrap: at x = 1020 with noise
                // 15, 270 is stored as 14.
                px[0] = static_cast<std::uint8_t>(x / 4 + (noise >> 28));
                // The shift binds tighter than the mask, so this adds 0 to 7.
                px[1] = static_cast<std::uint8_t>(y / 4 + (noise >> 24 & 7));
                px[2] = static_cast<std::uint8_t>((x + y) / 8);
            }
        return p;
    }();
    return picture;
}

// Encodes the shared picture with default options. The decoding benchmarks call it ahead of their
// loops, so making the input is not timed, and a failure aborts because there would be nothing to
// measure.
std::vector<std::uint8_t> Encoded(Result<std::vector<std::uint8_t>> (*encode)(const TGLBMP&, const EncodeOptions&)) {
    Result<std::vector<std::uint8_t>> file = encode(Picture(), {});
    if (!file) std::abort();
    return std::move(*file);
}

// ---- BMP ----

void SwapRows(const std::uint8_t* source, std::uint8_t* out) {
    std::memcpy(out, source, kStride * kSide);
    // Exchanges red and blue, as BMP stores blue first. The exchange is its own inverse, so the
    // same pass serves decoding and encoding; rows keep their order.
    for (std::size_t i = 0; i < kStride * kSide; i += 3) std::swap(out[i], out[i + 2]);
}

void Ours_BmpDecode(benchmark::State& state) {
    const auto file = Encoded(EncodeBmp);
    for (auto _ : state) {
        Result<TGLBMP> picture = DecodeBmp(file);
        if (!picture) std::abort();
        // Makes the pointer count as used, so the compiler cannot discard the work as having no
        // effect. The other benchmarks do the same with their results.
        benchmark::DoNotOptimize(picture->Pixels.data());
    }
}
BENCHMARK(Ours_BmpDecode);

void Raw_BmpMemcpySwap(benchmark::State& state) {
    const auto file = Encoded(EncodeBmp);
    for (auto _ : state) {
        // Allocated inside the loop, so the raw pass also pays for a fresh output buffer each
        // time.
        std::vector<std::uint8_t> pixels(kStride * kSide);
        SwapRows(file.data() + kBmpHeaderBytes, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(Raw_BmpMemcpySwap);

void Ours_BmpEncode(benchmark::State& state) {
    for (auto _ : state) {
        Result<std::vector<std::uint8_t>> file = EncodeBmp(Picture(), {});
        if (!file) std::abort();
        benchmark::DoNotOptimize(file->data());
    }
}
BENCHMARK(Ours_BmpEncode);

void Raw_BmpEncodeMemcpySwap(benchmark::State& state) {
    for (auto _ : state) {
        // The header bytes stay zero: this measures moving the pixels, and the result is not a
        // readable BMP.
        std::vector<std::uint8_t> file(kBmpHeaderBytes + kStride * kSide);
        SwapRows(Picture().Pixels.data(), file.data() + kBmpHeaderBytes);
        benchmark::DoNotOptimize(file.data());
    }
}
BENCHMARK(Raw_BmpEncodeMemcpySwap);

// ---- PNG ----

// libpng called directly reads from and writes to memory through plain callbacks.
struct MemoryReader {
    // A reference, so the vector must outlive the reader; the benchmark keeps its file outside the
    // loop.
    const std::vector<std::uint8_t>& bytes;
    std::size_t position = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // Comparing with what is left avoids a sum that could overflow. png_error does not return: it
    // jumps to the caller's setjmp point, so the copy below is never reached with too few bytes.
    if (count > reader->bytes.size() - reader->position) png_error(png, "short");
    std::memcpy(out, reader->bytes.data() + reader->position, count);
    reader->position += count;
}

// Appends each chunk as libpng hands it over. The vector starts empty with nothing reserved, so
// its growth is part of the measured time.
void WriteToMemory(png_structp png, png_bytep data, png_size_t count) {
    auto* file = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    file->insert(file->end(), data, data + count);
}
// Has to exist although it does nothing: given a null flush function, libpng would use its
// default, which treats the io pointer as a FILE.
void FlushNothing(png_structp) {}

std::vector<std::uint8_t> PngFile() {
    return Encoded(EncodePng);
}

void Ours_PngDecode(benchmark::State& state) {
    const auto file = PngFile();
    for (auto _ : state) {
        Result<TGLBMP> picture = DecodePng(file);
        if (!picture) std::abort();
        benchmark::DoNotOptimize(picture->Pixels.data());
    }
}
BENCHMARK(Ours_PngDecode)->Unit(benchmark::kMillisecond);

void Raw_PngDecode(benchmark::State& state) {
    const auto file = PngFile();
    for (auto _ : state) {
        MemoryReader in{file};
        // A read structure serves one image, so creating and destroying it belongs to the cost of
        // each pass.
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports errors by jumping back here, so this must be set before the calls that
        // read the file.
        if (setjmp(png_jmpbuf(png))) std::abort();
        png_set_read_fn(png, &in, ReadFromMemory);
        png_read_info(png, info);
        png_read_update_info(png, info);
        // Asked of libpng after the update call rather than assumed, so the buffer fits the row
        // layout that will really be delivered.
        const std::size_t rowBytes = png_get_rowbytes(png, info);
        std::vector<std::uint8_t> pixels(rowBytes * kSide);
        std::vector<png_bytep> rows(kSide);
        // PNG delivers the top row first while the picture buffer keeps the bottom row first, so
        // the pointers run backwards: row 0 goes to offset 1023 * rowBytes and row 1023 to offset
        // 0.
        for (std::uint32_t i = 0; i < kSide; ++i) rows[i] = pixels.data() + (kSide - 1 - i) * rowBytes;
        png_read_image(png, rows.data());
        // Reads through to the end of the file; the null means that trailing chunks are not kept.
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(Raw_PngDecode)->Unit(benchmark::kMillisecond);

void Ours_PngEncode(benchmark::State& state) {
    for (auto _ : state) {
        Result<std::vector<std::uint8_t>> file = EncodePng(Picture(), {});
        if (!file) std::abort();
        benchmark::DoNotOptimize(file->data());
    }
}
BENCHMARK(Ours_PngEncode)->Unit(benchmark::kMillisecond);

void Raw_PngEncode(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::uint8_t> out;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png))) std::abort();
        png_set_write_fn(png, &out, WriteToMemory, FlushNothing);
        // Neither a compression level nor filters are set afterwards, so libpng's defaults decide
        // how hard it works.
        png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // The same reversal as in decoding, so the file begins with the picture's top row. The
        // cast is needed because png_write_image takes pointers to non-const rows.
        std::vector<png_bytep> rows(kSide);
        for (std::uint32_t i = 0; i < kSide; ++i)
            rows[i] = const_cast<png_bytep>(Picture().Pixels.data() + (kSide - 1 - i) * kStride);
        png_write_image(png, rows.data());
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(Raw_PngEncode)->Unit(benchmark::kMillisecond);

// ---- JPEG ----

void Ours_JpegDecode(benchmark::State& state) {
    const auto file = Encoded(EncodeJpeg);
    for (auto _ : state) {
        Result<TGLBMP> picture = DecodeJpeg(file);
        if (!picture) std::abort();
        benchmark::DoNotOptimize(picture->Pixels.data());
    }
}
BENCHMARK(Ours_JpegDecode)->Unit(benchmark::kMillisecond);

void Raw_JpegDecode(benchmark::State& state) {
    const auto file = Encoded(EncodeJpeg);
    for (auto _ : state) {
        // Created and destroyed in each pass, so the library's set-up is counted along with the
        // decoding.
        tjhandle handle = tjInitDecompress();
        int width = 0, height = 0, subsampling = 0, colourSpace = 0;
        tjDecompressHeader3(handle, file.data(), file.size(), &width, &height, &subsampling, &colourSpace);
        // Sized from the constants, while width and height come from the file's header; they agree
        // because the file was encoded from the shared picture.
        std::vector<std::uint8_t> pixels(kStride * kSide);
        // The bottom-up flag stores the last image row first in memory, the order the raw PNG pass
        // produces with its row pointers.
        if (tjDecompress2(handle, file.data(), file.size(), pixels.data(), width, kStride, height, TJPF_RGB,
                          TJFLAG_BOTTOMUP) != 0)
            std::abort();
        tjDestroy(handle);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(Raw_JpegDecode)->Unit(benchmark::kMillisecond);

void Ours_JpegEncode(benchmark::State& state) {
    for (auto _ : state) {
        Result<std::vector<std::uint8_t>> file = EncodeJpeg(Picture(), {});
        if (!file) std::abort();
        benchmark::DoNotOptimize(file->data());
    }
}
BENCHMARK(Ours_JpegEncode)->Unit(benchmark::kMillisecond);

void Raw_JpegEncode(benchmark::State& state) {
    for (auto _ : state) {
        tjhandle handle = tjInitCompress();
        // A null pointer and zero size tell TurboJPEG to allocate the output itself.
        unsigned char* output = nullptr;
        unsigned long outputBytes = 0;
        // Quality 75 and 4:2:0 subsampling are spelled out here, so the pair compares like with
        // like only while EncodeJpeg's default options ask for the same. A change to those
        // defaults needs a matching change here.
        if (tjCompress2(handle, Picture().Pixels.data(), kSide, kStride, kSide, TJPF_RGB, &output, &outputBytes,
                        TJSAMP_420, 75, TJFLAG_BOTTOMUP) != 0)
            std::abort();
        benchmark::DoNotOptimize(output);
        // The buffer came from TurboJPEG's allocator, so it must go back through tjFree, and only
        // after the result has been marked as used.
        tjFree(output);
        tjDestroy(handle);
    }
}
BENCHMARK(Raw_JpegEncode)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillane
