#include "qt/TextLines.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quillane {

SetLine SetTextLineIn(const QFont& font, const QString& text, int height, double deviceRatio) {
    SetLine line;
    if (text.isEmpty() || height <= 0) return line;
    // In device pixels from here on, whatever the font was given in.
    QFont shown = font;
    int pixelSize = std::max(1, static_cast<int>(std::lround(QFontInfo(font).pixelSize() * deviceRatio)));
    shown.setPixelSize(pixelSize);
    // The rows above the baseline and from it down: the font's line, or more where the ink of
    // this text reaches past it (an accent over a capital).
    auto rows = [&text](const QFontMetrics& metrics) {
        const QRect ink = metrics.boundingRect(text);
        return std::pair{std::max(metrics.ascent(), -ink.top()), std::max(metrics.descent(), ink.bottom() + 1)};
    };
    while (pixelSize > 1 && rows(QFontMetrics(shown)).first + rows(QFontMetrics(shown)).second > height) {
        shown.setPixelSize(--pixelSize);
    }
    const QFontMetrics metrics(shown);
    const auto [above, below] = rows(metrics);
    // The ink may reach past the advance on either side (italics, a slanted last letter).
    const QRect ink = metrics.boundingRect(text);
    const int left = std::max(0, -ink.left()) + 1;
    line.width = left + std::max(metrics.horizontalAdvance(text), ink.right() + 1) + 1;
    line.height = std::min(height, above + below);
    QImage image(line.width, line.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(shown);
        painter.setPen(Qt::white);
        painter.drawText(left, above, text);
    }
    line.coverage.resize(static_cast<std::size_t>(line.width) * static_cast<std::size_t>(line.height));
    for (int y = 0; y < line.height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < line.width; ++x)
            line.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(line.width) +
                          static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(qAlpha(row[x]));
    }
    return line;
}

}  // namespace quillane
