/*
 * Writes awkward input files into a temporary folder, runs the built program's render command on
 * them and checks its exit status, its messages and the sheets it leaves. A fixture makes the
 * folder with one good picture, brick.bmp, and runs each command inside it, so relative names in
 * the arguments and in the expected messages refer to that folder. Where bad inputs are mixed with
 * brick.bmp, the expected status is 1 and its sheet must still appear: one refused file does not
 * stop the others.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "fixtures/PictureBombs.h"
#include "fixtures/Pictures.h"
#include "tests/cli/CliRun.h"

// What `quillane render` does with the files a user hands it that are not ordinary pictures:
// bombs, special files, names in other encodings, one file under several names.
namespace quillane {
namespace fs = std::filesystem;
using test::Quoted;

namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class RenderPictureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::MakeTempDir();
        // The size matters to the tests below: 64 x 48 is 3072 pixels, the number the pixel budget
        // is moved around.
        ASSERT_TRUE(SavePicture(test::NoisePicture(64, 48, 7), dir_ / "brick.bmp"));
    }
    // The command under a time limit: a read that blocks fails the test (status 124) instead of
    // holding up the run.
    test::CliRun Render(const std::string& arguments) {
        // Both paths are absolute and quoted because the command runs in dir_. The caller's
        // arguments come last, so they can hold further options as well as pictures.
        return test::RunProgramIn("timeout", dir_,
                                  "60 " + Quoted(test::ExecutablePath()) + " render -c " +
                                      Quoted(test::SourceDir() / "data" / "config.txt") + " " + arguments);
    }
    fs::path dir_;
};

TEST_F(RenderPictureFiles, BombsAreRefusedInOneLineEachAndTheOthersRendered) {
    // With an empty path the copies below would look for the bombs in the working directory, so
    // the test stops here first.
    ASSERT_FALSE(test::PictureBombs().empty());
    std::string pictures;
    for (const char* name : {"rle8.bmp", "rle4.bmp", "one-bit.png", "comment-padded.jpg"}) {
        fs::copy_file(test::PictureBombs() / name, dir_ / name);
        pictures += std::string(name) + " ";
    }
    const test::CliRun run = Render("-r 640 -o out " + pictures + "brick.bmp");
    EXPECT_EQ(run.status, 1) << run.output;
    for (const char* name : {"rle8.bmp", "rle4.bmp", "one-bit.png", "comment-padded.jpg"}) {
        // 16384 x 16384 is 268,435,456 pixels: the message cuts that to 268 megapixels but offers
        // the exact count as the option's value, since a rounded one would refuse the picture
        // again.
        EXPECT_TRUE(Contains(run.output, std::string(name) +
                                             ": too large: 16384 \u00d7 16384 is 268 megapixels, more than the 128 "
                                             "megapixels allowed (--max-pixels 268435456 renders it)\n"))
            << run.output;
    }
    EXPECT_TRUE(fs::exists(dir_ / "out/brick_640.png"));
    EXPECT_FALSE(fs::exists(dir_ / "out/one-bit_640.png"));
}

TEST_F(RenderPictureFiles, MaxPixelsMovesTheBudget) {
    // One pixel short of the picture's 3072, then exactly 3072 further down: the limit itself is
    // still allowed.
    const test::CliRun refused = Render("-r 640 --max-pixels 3071 brick.bmp");
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(Contains(refused.output,
                         "brick.bmp: too large: 64 \u00d7 48 is 3,072 pixels, more than the 3,071 "
                         "pixels allowed (--max-pixels 3072 renders it)"))
        << refused.output;
    EXPECT_FALSE(fs::exists(dir_ / "brick_640.png"));
    const test::CliRun allowed = Render("-r 640 --max-pixels 3072 brick.bmp");
    EXPECT_EQ(allowed.status, 0) << allowed.output;
    EXPECT_TRUE(fs::exists(dir_ / "brick_640.png"));
    // Values outside the range are errors of the command line, status 2, not refused pictures,
    // status 1. The upper bound is 16384 x 16384, and 268435457 is one more.
    EXPECT_EQ(Render("--max-pixels 0 brick.bmp").status, 2);
    EXPECT_EQ(Render("--max-pixels 268435457 brick.bmp").status, 2);
}

// A named pipe would block the read until something writes to it; a socket cannot be read at all.
TEST_F(RenderPictureFiles, OnlyRegularFilesAreRead) {
    ASSERT_EQ(::mkfifo((dir_ / "pipe.png").c_str(), 0600), 0);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir_ / "socket.png").string();
    // Strictly less, because strcpy also writes the terminating null byte into sun_path.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    // Binding is what creates socket.png in the folder. The name outlives the descriptor, which is
    // closed after the run.
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    // Reading /dev/zero would never reach an end, so a refusal must come from the kind of file and
    // not from its content.
    const test::CliRun run = Render("-r 640 pipe.png /dev/zero socket.png brick.bmp");
    ::close(listening);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(Contains(run.output, "pipe.png: a named pipe, not a regular file\n")) << run.output;
    EXPECT_TRUE(Contains(run.output, "/dev/zero: a character device, not a regular file\n")) << run.output;
    EXPECT_TRUE(Contains(run.output, "socket.png: a socket, not a regular file\n")) << run.output;
    EXPECT_TRUE(fs::exists(dir_ / "brick_640.png"));
}

// JSON is UTF-8; a name in Latin-1 is read as Windows-1252, as the maze texts are.
TEST_F(RenderPictureFiles, MetadataOfALatin1NameIsValidJson) {
    // The byte E9 is é in Latin-1 and Windows-1252, but alone it is not valid UTF-8. Copied raw
    // into the JSON it would make the file unreadable to a strict parser.
    fs::copy_file(dir_ / "brick.bmp", dir_ / "caf\xE9.bmp");
    ASSERT_EQ(Render("-q -r 640 --metadata caf\xE9.bmp").status, 0);
    const fs::path json = dir_ / "caf\xE9_640.json";
    ASSERT_TRUE(fs::exists(json));
    // Python's parser judges the file independently of the program. It is opened as bytes, so the
    // JSON module does the decoding and would fail on a stray E9.
    const test::CliRun parsed = test::RunProgramIn(
        "python3", dir_,
        "-c 'import json, sys; print(json.load(open(sys.argv[1], \"rb\"))[\"image\"][\"file\"])' " + Quoted(json));
    EXPECT_EQ(parsed.status, 0) << parsed.output;
    EXPECT_EQ(parsed.output, "caf\u00e9_640.png\n");
}

TEST_F(RenderPictureFiles, OneFileNamedSeveralWaysIsRenderedOnce) {
    // A link's relative target is resolved from the link's own folder, so the bare name is enough.
    fs::create_symlink("brick.bmp", dir_ / "link.bmp");
    // The {name} token keeps the extension, so link.bmp would get a sheet name of its own,
    // link.bmp_640.png. Its absence below shows that the files were compared, not just the names
    // of their sheets.
    const test::CliRun run = Render("-r 640 --name '{name}_{res}' brick.bmp ./brick.bmp link.bmp");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, "./brick.bmp: the same file as brick.bmp, rendered once\n")) << run.output;
    EXPECT_TRUE(Contains(run.output, "link.bmp: the same file as brick.bmp, rendered once\n")) << run.output;
    EXPECT_TRUE(Contains(run.output, "1 sheet of 1 picture")) << run.output;
    EXPECT_TRUE(fs::exists(dir_ / "brick.bmp_640.png"));
    EXPECT_FALSE(fs::exists(dir_ / "link.bmp_640.png"));
}

}  // namespace
}  // namespace quillane
