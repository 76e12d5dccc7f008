#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "base/Result.h"
#include "imageio/EncodeOptions.h"
#include "imageio/GLBMP.h"
#include "imageio/PictureLimits.h"
#include "imageio/PictureOrientation.h"
#include "imageio/PictureSize.h"

namespace quillane {

// JPEG files in memory through libjpeg-turbo's TurboJPEG interface. A file whose only fault is a
// missing end-of-image marker loads. A picture with an EXIF orientation is turned upright.
// The sides as the picture is shown, from the frame header alone.
Result<PictureDimensions> JpegDimensions(std::span<const std::uint8_t> file);
// The EXIF orientation the decoder applies; Upright without one or with a broken EXIF block.
Orientation JpegOrientation(std::span<const std::uint8_t> file);
Result<TGLBMP> DecodeJpeg(std::span<const std::uint8_t> file, const PictureLimits& limits = {});
Result<std::vector<std::uint8_t>> EncodeJpeg(const TGLBMP& picture, const EncodeOptions& options);

}  // namespace quillane
