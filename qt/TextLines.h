#pragma once
#include <QFont>
#include <QString>

#include "base/Platform.h"

namespace quillane {

// Sets `text` on one line in `font` for a drawing `deviceRatio` device pixels to the logical one:
// the font at its own size in device pixels (crisp at any scale factor), made smaller only as far
// as the line needs to fit in `height` rows. Grey-level coverage, a clear column on each side, the
// rows as tall as its ink reaches, so no part of a glyph is cut.
SetLine SetTextLineIn(const QFont& font, const QString& text, int height, double deviceRatio);

}  // namespace quillane
