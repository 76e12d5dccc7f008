/*
 * Keeps one constant table with a row per picture format and routes every lookup, decode and
 * encode through it. A format is found by its enum value, by a file name's extension or by a
 * file's first bytes, and the row's function pointers then do the work. The order of the rows
 * matters three times: as the index for enum lookups, as the order of sniffing and as the order in
 * messages. Saving goes by the name, loading by the content.
 */
#include "imageio/PictureFormats.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>

#include "base/FileIO.h"
#include "imageio/BmpCodec.h"
#include "imageio/GifCodec.h"
#include "imageio/JpegCodec.h"
#include "imageio/JpegStructure.h"
#include "imageio/PngCodec.h"
#include "imageio/TgaCodec.h"
#include "imageio/WebpCodec.h"

namespace quillane {

namespace {

// The size test comes first because std::equal reads as many bytes of the file as the signature
// has; a shorter or empty file simply does not match.
bool StartsWith(std::span<const std::uint8_t> file, std::initializer_list<std::uint8_t> signature) {
    return file.size() >= signature.size() && std::equal(signature.begin(), signature.end(), file.begin());
}

bool HasBmpSignature(std::span<const std::uint8_t> file) {
    return StartsWith(file, {'B', 'M'});
}
// Start of image, then the next marker's first byte.
bool HasJpegSignature(std::span<const std::uint8_t> file) {
    return StartsWith(file, {0xFF, 0xD8, 0xFF});
}
bool HasPngSignature(std::span<const std::uint8_t> file) {
    return StartsWith(file, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
}

constexpr PictureExtension kBmpExtensions[] = {{".bmp", "Bitmaps (*.bmp)"}};
constexpr PictureExtension kJpegExtensions[] = {{".jpg", "JPEG Image File (*.jpg)"},
                                                {".jpeg", "JPEG Image File (*.jpeg)"}};
constexpr PictureExtension kPngExtensions[] = {{".png", "PNG Files"}};
constexpr PictureExtension kGifExtensions[] = {{".gif", "GIF Files (*.gif)"}};
constexpr PictureExtension kWebpExtensions[] = {{".webp", "WebP Files (*.webp)"}};
constexpr PictureExtension kTgaExtensions[] = {{".tga", "TGA Files (*.tga)"}};

// A format that is only read has a null encoder as its last entry and an empty save label; the
// null before it marks a format without a frame reader. TGA stays last so that the formats with a
// signature get the first look at the content.
constexpr std::array<PictureFormatInfo, kPictureFormatCount> kFormats = {{
    {PictureFormat::Bmp, "BMP", kBmpExtensions, "Bitmaps (*.bmp)", "image/bmp", true, false, HasBmpSignature,
     BmpDimensions, BmpContentBytes, DecodeBmp, nullptr, EncodeBmp},
    {PictureFormat::Jpeg, "JPEG", kJpegExtensions, "JPEG Image File (*.jpg)", "image/jpeg", false, false,
     HasJpegSignature, JpegDimensions, JpegContentBytes, DecodeJpeg, nullptr, EncodeJpeg},
    {PictureFormat::Png, "PNG", kPngExtensions, "PNG (*.png)", "image/png", true, true, HasPngSignature, PngDimensions,
     PngContentBytes, DecodePng, nullptr, EncodePng},
    {PictureFormat::Gif, "GIF", kGifExtensions, "", "image/gif", false, false, HasGifSignature, GifDimensions,
     GifContentBytes, DecodeGif, OpenGifFrames, nullptr},
    {PictureFormat::Webp, "WebP", kWebpExtensions, "", "image/webp", false, false, HasWebpSignature, WebpDimensions,
     WebpContentBytes, DecodeWebp, OpenWebpFrames, nullptr},
    {PictureFormat::Tga, "TGA", kTgaExtensions, "", "image/x-tga", false, false, HasTgaHeader, TgaDimensions,
     TgaContentBytes, DecodeTga, nullptr, nullptr},
}};

// Formats are looked up by their enum value.
constexpr bool TableFollowsEnum() {
    for (std::size_t i = 0; i < kPictureFormatCount; ++i)
        if (static_cast<std::size_t>(kFormats[i].format) != i) return false;
    return true;
}
// A row out of place stops the build. So does a forgotten one: a missing sixth row would be
// zero-filled, its format would be Bmp (0), and 0 is not its index 5.
static_assert(TableFollowsEnum());

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // Equal sizes are needed before std::equal, which is given no end for `b`.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter because std::tolower is undefined for negative values, which a
               // plain char can hold for non-ASCII letters.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Gathers the pieces first and joins them afterwards, since the last separator can only be placed
// once the number of rows that pass the filter is known. "bmp", "jpg" and "png" with " or " become
// "bmp, jpg or png"; a single piece gets no separator.
template <typename Piece>
std::string Joined(Piece piece, std::string_view lastSeparator, bool writtenOnly) {
    std::vector<std::string> pieces;
    for (const PictureFormatInfo& info : kFormats)
        if (!writtenOnly || Writable(info)) pieces.push_back(std::string(piece(info)));
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) text += i + 1 == pieces.size() ? lastSeparator : std::string_view(", ");
        text += pieces[i];
    }
    return text;
}

// The part of the last path component from its last "." on, dot included; empty without a dot.
// Names use either folder separator.
std::string_view Extension(std::string_view fileName) {
    const std::size_t folderEnd = fileName.find_last_of("/\\");
    // The folders are cut off before looking for a dot, so "v1.2/sheet" has no extension rather
    // than ".2/sheet".
    const std::string_view last = folderEnd == std::string_view::npos ? fileName : fileName.substr(folderEnd + 1);
    const std::size_t dot = last.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : last.substr(dot);
}

}  // namespace

const std::array<PictureFormatInfo, kPictureFormatCount>& PictureFormats() {
    return kFormats;
}

const PictureFormatInfo& FormatInfo(PictureFormat format) {
    // The index is not checked, so `format` must be one of the enumerators; the static_assert
    // above makes the row found the right one.
    return kFormats[static_cast<std::size_t>(format)];
}

std::optional<PictureFormat> FormatOfName(std::string_view fileName) {
    const std::string_view extension = Extension(fileName);
    // A name without a dot gives an empty extension, which equals none in the table. Each
    // extension of a format is tried, so ".JPG" and ".jpeg" both give Jpeg.
    for (const PictureFormatInfo& info : kFormats)
        for (const PictureExtension& known : info.extensions)
            if (EqualIgnoringCase(extension, known.extension)) return info.format;
    return std::nullopt;
}

bool IsPictureName(const std::string& argument) {
    std::error_code error;
    // The extension is tried first, so the disk is asked only about other names. With the
    // error_code overload a failed lookup counts as "no such file" instead of throwing.
    return FormatOfName(argument).has_value() || std::filesystem::is_regular_file(argument, error);
}

std::optional<PictureFormat> FormatOfContent(std::span<const std::uint8_t> file) {
    // The first row that accepts the content wins, so a looser test must stand below the stricter
    // ones.
    for (const PictureFormatInfo& info : kFormats)
        if (info.hasSignature(file)) return info.format;
    return std::nullopt;
}

Failure NotAPicture() {
    return Fail(FailureKind::Unsupported, "not a " + FormatNamesJoined() + " picture");
}

Result<TGLBMP> DecodePicture(std::span<const std::uint8_t> file, const PictureLimits& limits) {
    const std::optional<PictureFormat> format = FormatOfContent(file);
    if (!format) return NotAPicture();
    try {
        // The decoders allocate the picture, so std::bad_alloc is turned into an ordinary failure
        // here, once for all formats.
        return FormatInfo(*format).decode(file, limits);
    } catch (const std::bad_alloc&) {
        return Fail(FailureKind::OutOfMemory, "not enough memory");
    }
}

Result<std::vector<std::uint8_t>> EncodePicture(const TGLBMP& picture, PictureFormat format,
                                                const EncodeOptions& options) {
    if (Status whole = CheckWhole(picture); !whole) return Fail(whole.error());
    // Must come before the call below, as the encoder of a read-only format is null. For Gif the
    // failure reads "GIF pictures are only read".
    if (!Writable(FormatInfo(format))) return Fail(std::string(FormatInfo(format).name) + " pictures are only read");
    try {
        return FormatInfo(format).encode(picture, options);
    } catch (const std::bad_alloc&) {
        return Fail(FailureKind::OutOfMemory, std::strerror(ENOMEM));
    }
}

Status SavePicture(const TGLBMP& picture, const std::filesystem::path& file, const EncodeOptions& options) {
    const std::optional<PictureFormat> format = FormatOfName(file.string());
    // A known but read-only extension, as in "sheet.gif", fails just like an unknown one, before
    // any encoding is done. The message lists ".bmp, .jpg or .png" from the table.
    if (!format || !Writable(FormatInfo(*format))) {
        return Fail("not a picture name (the name must end in " + FirstExtensionsJoined(" or ", ".") + ")");
    }
    // The whole file is built in memory before the disk is touched, so a picture that cannot be
    // encoded leaves an existing file as it was.
    Result<std::vector<std::uint8_t>> bytes = EncodePicture(picture, *format, options);
    if (!bytes) return Fail(bytes.error());
    return WriteFileAtomically(file, *bytes);
}

std::string FormatNamesJoined() {
    return Joined([](const PictureFormatInfo& info) { return info.name; }, " or ", false);
}

std::string FirstExtensionsJoined(std::string_view lastSeparator, std::string_view before) {
    const auto name = [&](const PictureFormatInfo& info) {
        // Dropping the first character removes the dot, leaving `before` to decide what precedes
        // each name. This relies on every row having at least one extension that starts with a
        // dot.
        return std::string(before) + std::string(info.extensions.front().extension.substr(1));
    };
    return Joined(name, lastSeparator, true);
}

}  // namespace quillane
