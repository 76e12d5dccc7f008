/*
 * Builds the file names under which the frames of a moving wall are saved.
 */
#include "wallsheet/FrameNames.h"

namespace quillane {

std::string FrameNumber(SheetFrame frame) {
    const std::string number = std::to_string(frame.index);
    // The count sets the width, not the last index: 10 frames run from 00 to 09.
    const std::size_t width = std::to_string(frame.count).size();
    return number.size() < width ? std::string(width - number.size(), '0') + number : number;
}

std::filesystem::path FrameSheetPath(const std::filesystem::path& file, SheetFrame frame) {
    if (!frame.Moving()) return file;
    std::filesystem::path named = file;
    named.replace_filename(file.stem().string() + "_" + FrameNumber(frame) + file.extension().string());
    return named;
}

}  // namespace quillane
