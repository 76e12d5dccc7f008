/*
 * Checks how arbitrary bytes are turned into text fit to print: control characters, stray bytes
 * and some invisible characters come out as backslash escapes, while valid UTF-8 and tabs pass
 * through. A table pairs inputs with expected results, and each result must itself be valid UTF-8.
 * The other tests cover the length limit and the variant that takes a path.
 */
#include "base/ShownText.h"

#include <gtest/gtest.h>

#include <string>

#include "base/TextEncoding.h"

namespace quillane {
namespace {

TEST(ShownText, EscapesWhatWouldActOnTheScreenAndKeepsTheRest) {
    const struct {
        const char* what;
        // These are strings, not char pointers, so that the case with a NUL inside keeps its full
        // length of 4 bytes.
        std::string text, shown;
    } kCases[] = {
        {"plain text and a Windows-style name", "Data\\world.txt", "Data\\world.txt"},
        {"UTF-8 and tabs stay", "caf\xC3\xA9\t\xE2\x82\xAC \xF0\x9F\x97\x9D",
         "caf\xC3\xA9\t\xE2\x82\xAC \xF0\x9F\x97\x9D"},
        {"an escape sequence", "a\x1b]0;owned\x07z", "a\\x1b]0;owned\\x07z"},
        {"line ends", "one\ntwo\rthree", "one\\x0atwo\\x0dthree"},
        {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        {"each stray byte alone, the UTF-8 around it kept", "\xC3\xA9\xE9\xFF\xC3\xA9", "\xC3\xA9\\xe9\\xff\xC3\xA9"},
        {"a sequence cut short", "ab\xE2\x82", "ab\\xe2\\x82"},
        {"overlong and surrogate forms", "\xC0\xAF\xED\xA0\x80", "\\xc0\\xaf\\xed\\xa0\\x80"},
        {"a C1 control written in UTF-8",
         "a\xC2\x9B"
         "2Jb",
         "a\\u009b2Jb"},
        {"line and paragraph separators", "a\xE2\x80\xA8z\xE2\x80\xA9", "a\\u2028z\\u2029"},
        {"a right-to-left override", "invoice\xE2\x80\xAEgnp.exe", "invoice\\u202egnp.exe"},
        {"a backslash escape written as text stays", "\\x1b", "\\x1b"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShownText(c.text), c.shown);
        EXPECT_TRUE(IsValidUtf8(ShownText(c.text)));
    }
}

TEST(ShownText, CutsBetweenCharactersAndSaysSo) {
    EXPECT_EQ(ShownText("abc", 3), "abc");
    EXPECT_EQ(ShownText("abcd", 3), "abc...");
    // The limit counts characters of the input: 2 keeps four bytes here, and on the next line it
    // keeps two escapes that take eight bytes on screen.
    EXPECT_EQ(ShownText("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9...");
    EXPECT_EQ(ShownText("\x1b\x1b\x1b", 2), "\\x1b\\x1b...");
    EXPECT_EQ(ShownText("", 0), "");
}

TEST(ShownText, ShowsAPathsOwnBytes) {
    EXPECT_EQ(ShownPath(std::filesystem::path("out/a\x1b[2J\n.png")), "out/a\\x1b[2J\\x0a.png");
}

}  // namespace
}  // namespace quillane
