/*
 * Pins down two naming rules with tables of inputs and expected results: how a picture path
 * becomes a base name, and how a quick-save name is chosen. The chooser receives the loaded name
 * and a callback that says whether a name is taken, so the second test needs no files, just sets
 * of strings.
 */
#include <gtest/gtest.h>

#include <set>

#include "shell/SheetNames.h"

namespace quillane {

TEST(PictureBaseName, TakesTheLastComponentUpToItsFirstDotNotFollowedByD) {
    // A dot followed by lower-case "d" is dropped and the name goes on: "stone.d.jpg" loses its
    // first dot, keeps the "d" and ends at ".jpg", giving "stoned". Upper-case "D" ends the name.
    const std::pair<const char*, const char*> cases[] = {
        {"/walls/brick.png", "brick"},
        {"/walls/brick.wall.png", "brick"},
        {"/home/me/my.dir/stone.bmp", "stone"},
        // A dot in a folder name no longer ends the name.
        {"/home/me/my.files/stone.bmp", "stone"},
        {"/walls/stone.d.jpg", "stoned"},
        {"/walls/stone.D.jpg", "stone"},
        {"/walls/brick.dds.png", "brickdds"},
        {"/walls/brick", "brick"},
        {"/walls/trailing.d", "trailingd"},
        {"relative/brick.png", "brick"},
        {"brick.png", "brick"},
        // "\" is an ordinary character of a file name here.
        {"/walls/C:\\old\\brick.png", "C:\\old\\brick"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(PictureBaseName(path), expected) << path;
}

TEST(ChooseQuickSaveName, FirstFreeNumberIn640OrThePictureName) {
    AppConfig numbered;
    numbered.quicksaveprefix = "s";
    numbered.quicksaveext = "bmp";
    AppConfig named = numbered;
    // The prefix "s" is copied along but must not show up in names taken from the picture.
    named.quicksaveusesfilename = true;
    named.quicksaveext = "jpg";

    std::set<std::string> all;
    for (int n = 1; n <= kQuickSaveNumberLimit; ++n) all.insert("walls" + std::to_string(n) + ".bmp");
    std::set<std::string> allButLast = all;
    // Leaves number 10000 as the sole gap. If kQuickSaveNumberLimit drops below 10000, this erases
    // nothing and the row expecting "walls10000.bmp" fails.
    allButLast.erase("walls10000.bmp");

    struct Case {
        // Refers to one of the two configs above, which must outlive the table.
        const AppConfig& config;
        std::string loaded;
        std::set<std::string> taken;
        std::optional<std::string> expected;
    };
    // Numbered names start with "wall" whatever picture is loaded, and the lowest gap wins. Only
    // an exact match takes a number, so "walls01.bmp" and "walls1.jpg" leave 1 free. With the
    // picture's own name, a taken "brick.jpg" is still returned.
    const Case cases[] = {
        {numbered, "wall1", {}, "walls1.bmp"},
        {numbered, "brick", {"walls1.bmp"}, "walls2.bmp"},
        {numbered, "wall1", {"walls1.bmp", "walls3.bmp"}, "walls2.bmp"},
        {numbered, "wall1", {"walls01.bmp", "walls1.jpg"}, "walls1.bmp"},
        {numbered, "wall1", allButLast, "walls10000.bmp"},
        {numbered, "wall1", all, std::nullopt},
        {named, "wall1", {}, "wall1.jpg"},
        {named, "brick", {"brick.jpg"}, "brick.jpg"},
    };
    for (const Case& row : cases) {
        auto taken = [&](const std::string& name) { return row.taken.count(name) != 0; };
        EXPECT_EQ(ChooseQuickSaveName(row.config, row.loaded, taken), row.expected)
            << row.loaded << " with " << row.taken.size() << " taken";
    }
}

}  // namespace quillane
