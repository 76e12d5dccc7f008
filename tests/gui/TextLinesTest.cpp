// The inspect view's words as the desktop sets them: in its own font, whole, within their room.
#include "qt/TextLines.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <string>
#include <vector>

#include "fixtures/InkRows.h"

namespace quillane {
namespace {

// The text drawn at `pixelSize` with room to spare on every side: all of its ink.
std::vector<std::string> InkWithRoomToSpare(QFont font, int pixelSize, const QString& text) {
    font.setPixelSize(pixelSize);
    QImage image(pixelSize * (text.size() + 4), pixelSize * 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(pixelSize * 2, pixelSize * 2, text);
    }
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) row += qAlpha(image.pixel(x, y)) ? '#' : '.';
        rows.push_back(row);
    }
    return test::CroppedToInk(rows);
}

TEST(TextLines, EveryLineIsWholeInItsRoomAndInTheDesktopsOwnSizeWhereItFits) {
    if (QApplication::instance() == nullptr) GTEST_SKIP() << "no display";
    const QFont font = QApplication::font();
    const QString texts[] = {
        "640: 168 X 352",
        "1024  X 1023 Y 767  E3 104,430,328,698  C3 104,430,168,698  PICTURE 12,40  #A3472A ALPHA 128 INDEX 5",
        "WHEEL + -: ZOOM  0: FIT  DRAG ARROWS: MOVE  G: GUIDES OFF  T: TILE PREVIEW  C: COPY",
        "4X",
        "jgpqy ÅÉ",  // below the line and above the capitals
    };
    struct Room {
        double deviceRatio;
        int rows;
        bool ownSize;  // room enough for the font at its own size
    };
    // The readout line's 18 rows at the scale factors the desktop may have (at 1x the desktop's
    // own size, so the view reads as the desktop's other text does), and rooms twice the font.
    const Room rooms[] = {{1, 18, true},  {1.25, 18, false}, {1.5, 18, false}, {2, 18, false},
                          {3, 18, false}, {1, 64, true},     {1.5, 64, true},  {3, 80, true}};
    for (const Room& room : rooms) {
        const int ownSize = static_cast<int>(std::lround(QFontInfo(font).pixelSize() * room.deviceRatio));
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString() + " at " + std::to_string(room.deviceRatio) + " in " +
                         std::to_string(room.rows));
            const SetLine line = SetTextLineIn(font, text, room.rows, room.deviceRatio);
            ASSERT_GT(line.width, 0);
            ASSERT_EQ(line.coverage.size(), static_cast<std::size_t>(line.width * line.height));
            EXPECT_LE(line.height, room.rows);
            const std::vector<std::string> rows = test::InkRows(line);
            // No ink at the edges: nothing of a glyph went past them.
            for (const std::string& row : rows) EXPECT_TRUE(row.front() == '.' && row.back() == '.');
            const std::vector<std::string> ink = test::CroppedToInk(rows);
            ASSERT_FALSE(ink.empty());
            // With every pixel of ink there is, at the desktop's own size where there is room.
            if (room.ownSize) {
                EXPECT_EQ(ink, InkWithRoomToSpare(font, ownSize, text));
            }
        }
    }
    EXPECT_EQ(SetTextLineIn(font, "", 18, 1).width, 0);
}

}  // namespace
}  // namespace quillane
