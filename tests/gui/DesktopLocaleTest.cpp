// What the desktop reads and how it reads the keyboard, in the process the way the desktop has
// it: with the Qt application made, which switches the process to the user's locale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <clocale>
#include <cstring>
#include <string>

#include "fixtures/TestPaths.h"
#include "hallway/WorldFiles.h"
#include "qt/QtKeys.h"

namespace quillane {
namespace {

// The process's locale switched for the test's length, as Qt does from the user's settings.
class ProcessLocale {
public:
    explicit ProcessLocale(const char* name) : previous_(std::setlocale(LC_ALL, nullptr)) {
        set_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ProcessLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    bool Set() const { return set_; }

private:
    std::string previous_;
    bool set_ = false;
};

// Every number of the maze, in one list.
std::vector<float> Numbers(const WorldFiles& maze) {
    std::vector<float> numbers;
    for (const QUAD& quad : maze.World.Quads) {
        for (const VERTEX& v : quad.Vertex) numbers.insert(numbers.end(), {v.X, v.Y, v.Z, v.U, v.V});
    }
    for (const BoundRect& r : maze.Bounds.Rects) numbers.insert(numbers.end(), {r.X1, r.Z1, r.X2, r.Z2});
    for (const EVENTS& zone : maze.EventZones) numbers.insert(numbers.end(), {zone.X1, zone.Z1, zone.X2, zone.Z2});
    return numbers;
}

TEST(DesktopLocale, TheBundledMazeReadsTheSameUnderADecimalCommaLocale) {
    ASSERT_NE(QApplication::instance(), nullptr);
    WorldFiles underC;
    const Status loadedUnderC = LoadWorldFiles(test::SourceDir(), underC);
    ASSERT_TRUE(loadedUnderC) << loadedUnderC.error();

    const ProcessLocale german("de_DE.UTF-8");
    if (!german.Set()) GTEST_SKIP() << "no de_DE.UTF-8 locale (scripts/install-deps.sh --test makes it)";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    WorldFiles underGerman;
    const Status loadedUnderGerman = LoadWorldFiles(test::SourceDir(), underGerman);
    ASSERT_TRUE(loadedUnderGerman) << loadedUnderGerman.error();

    ASSERT_FALSE(Numbers(underC).empty());
    EXPECT_EQ(Numbers(underGerman), Numbers(underC));
    EXPECT_STREQ(std::localeconv()->decimal_point, ",") << "the process keeps the user's locale";
}

TEST(QtKeys, LetterKeysAreReadByTheirLabelWhereItIsLatinElseByTheirPlace) {
    // Qt names a key of a non-Latin layout by the upper-case letter's code point.
    constexpr int kCyrillicShortI = 0x0419, kGreekBeta = 0x0392, kHebrewDalet = 0x05D3, kCyrillicBe = 0x0411;
    struct Case {
        const char* name;
        int qtKey;
        quint32 scanCode;  // the X key code; 0 for an event Qt made up
        int expected;
    } const cases[] = {
        {"Q under a Russian layout", kCyrillicShortI, 24, vk::Letter('Q')},
        {"B under a Greek layout", kGreekBeta, 56, vk::Letter('B')},
        {"S under a Hebrew layout", kHebrewDalet, 39, vk::Letter('S')},
        {"Q on a US layout", Qt::Key_Q, 24, vk::Letter('Q')},
        {"Q on AZERTY, in A's place", Qt::Key_Q, 38, vk::Letter('Q')},
        {"A on AZERTY, in Q's place", Qt::Key_A, 24, vk::Letter('A')},
        {"O on Dvorak, in S's place", Qt::Key_O, 39, vk::Letter('O')},
        {"AZERTY's unshifted 1 key", Qt::Key_Ampersand, 10, vk::Letter('1')},
        {"2 on AZERTY, shifted", Qt::Key_2, 11, vk::Letter('2')},
        {"Q made up by a test tool on a spare key code", Qt::Key_Q, 200, vk::Letter('Q')},
        {"Q sent by Qt itself", Qt::Key_Q, 0, vk::Letter('Q')},
        {"Escape", Qt::Key_Escape, 9, vk::Escape},
        {"Page Down", Qt::Key_PageDown, 117, vk::PageDown},
        {"comma under a Russian layout, where it is a letter", kCyrillicBe, 59, vk::Comma},
        {"period on Dvorak, in E's place", Qt::Key_Period, 26, vk::Period},
        {"a Cyrillic letter with no known place", kCyrillicShortI, 0, 0},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.qtKey, Qt::NoModifier, c.scanCode, 0, 0);
        EXPECT_EQ(ToKeyEvent(event).virtualKey, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace quillane
