#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "imageio/EncodeOptions.h"
#include "imageio/FrameDecoder.h"
#include "imageio/GLBMP.h"
#include "imageio/PictureLimits.h"
#include "imageio/PictureSize.h"

namespace quillane {

// The picture formats the program reads, in the order the save dialog and the command line list
// those it also writes. Content is sniffed in this order too: TGA, which has no signature, last.
enum class PictureFormat { Bmp, Jpeg, Png, Gif, Webp, Tga };
inline constexpr std::size_t kPictureFormatCount = 6;
static_assert(kPictureFormatCount == static_cast<std::size_t>(PictureFormat::Tga) + 1);

// One name ending of a format and the open dialog's label for it.
struct PictureExtension {
    std::string_view extension;  // lower case, dot included
    std::string_view openLabel;
};

// Everything the program knows of one format. The first extension is the one the format is
// named by on the command line and in the save dialog.
struct PictureFormatInfo {
    PictureFormat format;
    std::string_view name;  // as messages name it: "BMP", "JPEG", "PNG"
    std::span<const PictureExtension> extensions;
    std::string_view saveLabel;  // empty for a format only read
    std::string_view mimeType;
    // Whether the format stores pixels as indices into a palette of up to 256 colours.
    bool holdsPalette;
    // Whether such a palette can mark an entry transparent (PNG's tRNS; a BMP's colour table has
    // no alpha).
    bool holdsPaletteTransparency;
    // Whether a file's first bytes are this format's signature.
    bool (*hasSignature)(std::span<const std::uint8_t> file);
    // The sides the header declares, read from the file's first bytes before anything is decoded
    // or allocated.
    Result<PictureDimensions> (*dimensions)(std::span<const std::uint8_t> file);
    // How many of the file's bytes the picture takes, from what a first part of them holds: the
    // end of its data where that lies inside, else at least how many must be read to know.
    std::uint64_t (*contentBytes)(std::span<const std::uint8_t> prefix);
    // The picture: a moving picture's first frame.
    Result<TGLBMP> (*decode)(std::span<const std::uint8_t> file, const PictureLimits& limits);
    // Every frame, for a format that can hold more than one (null for the still formats, whose
    // picture is their one frame); the frame count is checked against the pixel budget here.
    Result<std::unique_ptr<FrameDecoder>> (*openFrames)(std::span<const std::uint8_t> file,
                                                        const PictureLimits& limits);
    // The whole file, or why the format cannot hold the picture ("JPEG cannot hold transparency");
    // null for a format only read (no save dialog entry, sheet format or save name offers it).
    Result<std::vector<std::uint8_t>> (*encode)(const TGLBMP& picture, const EncodeOptions& options);
};

const std::array<PictureFormatInfo, kPictureFormatCount>& PictureFormats();
const PictureFormatInfo& FormatInfo(PictureFormat format);
// Whether pictures and sheets can be saved in the format.
inline bool Writable(const PictureFormatInfo& info) {
    return info.encode != nullptr;
}

// The format a file name's extension names, in any letter case.
std::optional<PictureFormat> FormatOfName(std::string_view fileName);

// Whether a program argument names a picture rather than a command: any existing file, or a name
// with a picture extension (which may not exist yet; opening it says so).
bool IsPictureName(const std::string& argument);

// The format a file's content is in, by its signature.
std::optional<PictureFormat> FormatOfContent(std::span<const std::uint8_t> file);
// The reason of a file in none of the formats: "not a BMP, JPEG, PNG, GIF, WebP or TGA picture" (Unsupported).
Failure NotAPicture();

// Decodes a whole file in whichever of the formats its content is in, within the format readers'
// limits (the pixel budget and the memory are the loader's, imageio/PictureLoader.h).
Result<TGLBMP> DecodePicture(std::span<const std::uint8_t> file, const PictureLimits& limits = {});

// The picture as a whole file of `format`; running out of memory is a failure like any other.
Result<std::vector<std::uint8_t>> EncodePicture(const TGLBMP& picture, PictureFormat format,
                                                const EncodeOptions& options = {});

// Encodes the picture in the format the name's extension names, in any letter case, whole in
// memory, and writes it (see WriteFileAtomically); the failure says why, in the system's words
// where it has them.
Status SavePicture(const TGLBMP& picture, const std::filesystem::path& file, const EncodeOptions& options = {});

// "BMP, JPEG, PNG, GIF, WebP or TGA": the formats read, by name, joined; "bmp, jpg or png" (".bmp, .jpg or
// .png" with `before` "."): the formats written, by first extension, joined.
std::string FormatNamesJoined();
std::string FirstExtensionsJoined(std::string_view lastSeparator, std::string_view before = "");

}  // namespace quillane
