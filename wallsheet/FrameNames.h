#pragma once
#include <filesystem>
#include <string>

namespace quillane {

// Which frame of a wall a sheet shows. A still wall is frame 0 of 1.
struct SheetFrame {
    int index = 0;
    int count = 1;
    bool Moving() const { return count > 1; }
};

// The frame's number in sheet names: from 0, padded with zeros to as many digits as the count has,
// so the names of one wall sort in their order everywhere (frame 3 of 12 is "03").
std::string FrameNumber(SheetFrame frame);

// The file of one frame's sheet, for saves that name a still sheet `file`: "_" and the frame's
// number go before the extension (walls/brick_640.png gives walls/brick_640_03.png). A still
// wall's sheet keeps the name.
std::filesystem::path FrameSheetPath(const std::filesystem::path& file, SheetFrame frame);

}  // namespace quillane
