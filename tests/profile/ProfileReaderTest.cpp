/*
 * Feeds small TOML texts to the profile reader and checks the profile, errors and warnings that
 * come back. Most texts are one good profile with a single edit, so a message can be traced to
 * that edit by its line and key. Expected line numbers are counted in the edited text, so adding
 * or removing a line in the good profile shifts them throughout. The bundled profiles and the
 * templates that name pieces are checked at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "profile/BuiltinProfiles.h"
#include "profile/ProfileCells.h"
#include "profile/ProfileReader.h"

namespace quillane {
namespace {

// A camera profile that reads without a word; the cases below change one line of it.
const std::string kGood = R"(name = "test"
[[resolutions]]
name = "320x200"
view = [320, 200]
[camera]
fov = 75
eye_height = 0.5
setback = 0.5
[grid]
depth = 4
width = 5
[pieces]
kinds = ["front", "side", "floor", "ceiling", "door"]
)";

// Changes the first match only, in its own copy of the text. If `from` is absent the expectation
// fails, and replace then throws std::out_of_range because the position is npos.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(ProfileReader, AGoodProfileReadsWithoutAWord) {
    const ProfileReading reading = ReadProfileText(kGood, "test.toml");
    // The message after << is built only when the assertion fails, so front() is not called on the
    // empty error list of a good reading.
    ASSERT_TRUE(reading.profile) << MessageLine("test.toml", reading.errors.front());
    EXPECT_TRUE(reading.warnings.empty());
    // A single width stands for every row: depth 4 and width 5 give four rows of 5.
    EXPECT_EQ(reading.profile->rowWidths, (std::vector<int>{5, 5, 5, 5}));
    EXPECT_EQ(reading.profile->resolutions.front().viewWidth, 320);
    EXPECT_TRUE(reading.profile->Bakes(PieceKind::Door));
}

// kGood with `count` resolutions in all: the second starts on line 14, each next one three lines on.
std::string WithResolutions(int count) {
    std::string text = kGood;
    for (int i = 1; i < count; ++i) text += "[[resolutions]]\nname = \"r" + std::to_string(i) + "\"\nview = [64, 48]\n";
    return text;
}

TEST(ProfileReader, EveryErrorNamesItsLineAndKey) {
    struct Case {
        std::string what;
        std::string text;
        // Counted from one in the edited text.
        int line;
        // The dotted path, with list indices from zero; empty for a syntax error, which belongs to
        // no key.
        std::string key;
        // A part of the message, which may stand anywhere in it.
        std::string says;
    };
    const Case cases[] = {
        {"missing key", Replaced(kGood, "eye_height = 0.5\n", ""), 5, "camera.eye_height", "missing"},
        {"missing table", Replaced(kGood, "[grid]\ndepth = 4\nwidth = 5\n", ""), 1, "grid", "missing"},
        {"bad value", Replaced(kGood, "fov = 75", "fov = 190"), 6, "camera.fov", "190 is out of range"},
        {"wrong type", Replaced(kGood, "setback = 0.5", "setback = \"far\""), 8, "camera.setback",
         "expected a number, not a string"},
        {"unknown kind", Replaced(kGood, "\"door\"]", "\"window\"]"), 13, "pieces.kinds[4]", "unknown kind \"window\""},
        {"kind twice", Replaced(kGood, "\"door\"]", "\"side\"]"), 13, "pieces.kinds[4]", "listed twice"},
        {"even row", Replaced(kGood, "width = 5", "width = [3, 5, 6, 7]"), 11, "grid.width[2]", "6 is even"},
        {"rows and depth", Replaced(kGood, "width = 5", "width = [3, 5]"), 11, "grid.width", "2 rows for a depth of 4"},
        {"view size", Replaced(kGood, "[320, 200]", "[320]"), 4, "resolutions[0].view", "[width, height]"},
        {"unplain name", Replaced(kGood, "\"320x200\"", "\"320/200\""), 3, "resolutions[0].name", "not a plain name"},
        {"placeholder", kGood + "name = \"{kind}{row}\"\n", 14, "pieces.name", "unknown placeholder {row}"},
        {"names clash", kGood + "name = \"{kind}{depth}\"\n", 14, "pieces.name", "gives two pieces the name"},
        {"mirror", kGood + "mirror = \"right\"\n", 14, "pieces.mirror", "\"right\" is not a mirror"},
        {"layout", kGood + "[sheet]\nlayout = \"grid\"\n", 15, "sheet.layout", "\"grid\" is not a sheet layout"},
        {"syntax", Replaced(kGood, "[camera]", "[camera"), 5, "", "expected ']'"},
        {"resolutions", WithResolutions(17), 59, "resolutions", "more than 16 resolutions"},
    };
    for (const Case& c : cases) {
        const ProfileReading reading = ReadProfileText(c.text, "test.toml");
        EXPECT_FALSE(reading.profile) << c.what;
        // One fault must give one error, with no others following from it. It is an assertion
        // because front() needs an entry.
        ASSERT_EQ(reading.errors.size(), 1u) << c.what;
        const ProfileMessage& error = reading.errors.front();
        EXPECT_EQ(error.line, c.line) << c.what << ": " << error.text;
        EXPECT_EQ(error.key, c.key) << c.what;
        EXPECT_NE(error.text.find(c.says), std::string::npos) << c.what << ": " << error.text;
        const Result<Profile> result = ProfileOf(reading, "test.toml");
        ASSERT_FALSE(result);
        // Searching backwards from position 0 can match only at the start, so this asks for a
        // prefix such as "test.toml:6: ".
        EXPECT_EQ(result.error().rfind("test.toml:" + std::to_string(c.line) + ": ", 0), 0u) << result.error();
    }
}

TEST(ProfileReader, UnknownAndUselessKeysAreWarningsWithTheirLines) {
    const ProfileReading reading = ReadProfileText(
        Replaced(kGood, "setback = 0.5\n", "setback = 0.5\nzoom = 2\n") + "[sheet]\nlayout = \"view\"\ngutter = 3\n",
        "test.toml");
    ASSERT_TRUE(reading.profile);
    ASSERT_EQ(reading.warnings.size(), 2u);
    EXPECT_EQ(reading.warnings[0].line, 9);
    EXPECT_EQ(reading.warnings[0].key, "camera.zoom");
    EXPECT_EQ(reading.warnings[1].line, 17);
    EXPECT_EQ(reading.warnings[1].key, "sheet.gutter");

    // Format 3 takes its pieces from the configuration: a camera says nothing to it.
    const ProfileReading format3 =
        ReadProfileText("name = \"f3\"\ngeometry = \"format-3\"\n[camera]\nfov = 90\n", "f3.toml");
    ASSERT_TRUE(format3.profile);
    ASSERT_EQ(format3.warnings.size(), 1u);
    // The whole table gets one warning, at its header, and none for the fov inside it.
    EXPECT_EQ(format3.warnings[0].line, 3);
    EXPECT_EQ(format3.profile->resolutions.size(), 3u);
}

TEST(ProfileReader, BuiltinProfilesReadWithoutAWordAndTheDefaultComesFirst) {
    ASSERT_FALSE(BuiltinProfiles().empty());
    EXPECT_EQ(BuiltinProfiles().front().name, kDefaultProfileName);
    for (const BuiltinProfile& builtin : BuiltinProfiles()) {
        const NamedProfile named = ReadNamedProfile(builtin.name);
        EXPECT_TRUE(named.builtin);
        ASSERT_TRUE(named.reading.profile) << MessageLine(named.source, named.reading.errors.front());
        EXPECT_TRUE(named.reading.warnings.empty()) << builtin.name;
        EXPECT_EQ(named.reading.profile->name, builtin.name);
    }
    const NamedProfile missing = ReadNamedProfile("no-such-profile.toml");
    EXPECT_FALSE(missing.builtin);
    ASSERT_EQ(missing.reading.errors.size(), 1u);
    EXPECT_EQ(missing.reading.errors[0].line, 0);
}

TEST(ProfileCells, NamesFillEveryPlaceholder) {
    // A negative offset is to the left: {s} and {lateral} split -3 into "l" and "3", while
    // {offset} keeps the sign. Offset 0 gives "c".
    const PieceCell cell{PieceKind::Side, 2, -3};
    EXPECT_EQ(PieceName("{kind}_{depth}_{s}{lateral}", cell), "side_2_l3");
    EXPECT_EQ(PieceName("{side}/{offset}", cell), "left/-3");
    EXPECT_EQ(PieceName("{kind}{depth}{s}", {PieceKind::Floor, 0, 0}), "floor0c");
    EXPECT_FALSE(CheckPieceNameTemplate("{kind"));
    EXPECT_FALSE(CheckPieceNameTemplate("kind}"));
    EXPECT_FALSE(CheckPieceNameTemplate(""));
}

}  // namespace
}  // namespace quillane
