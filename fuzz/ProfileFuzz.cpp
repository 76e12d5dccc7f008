// The profile reader fed any text, as a user's profile file is read, and the pieces of every
// resolution of what it accepts: whatever the file says, reading names its errors and the pieces
// of an accepted profile lie in its view and on its sheet.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "profile/PieceSheet.h"
#include "profile/ProfileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillane;
    const ProfileReading reading =
        ReadProfileText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.toml");
    if (!reading.profile) {
        if (reading.errors.empty()) std::abort();
        return 0;
    }
    const Profile& profile = *reading.profile;
    for (std::size_t i = 0; i < profile.resolutions.size(); ++i) {
        const Result<PieceSheet> sheet = PieceSheetOf(profile, i, AppConfig{});
        if (!sheet || profile.geometry != ProfileGeometry::Camera) continue;
        const PixelRect view{0, 0, sheet->resolution.viewWidth, sheet->resolution.viewHeight};
        const PixelRect whole{0, 0, sheet->sheet.width, sheet->sheet.height};
        for (const SheetPiece& piece : sheet->pieces) {
            if (piece.screen.Empty() || !view.Contains(piece.screen) || !whole.Contains(piece.sheet)) std::abort();
        }
    }
    return 0;
}
