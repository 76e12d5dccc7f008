// Runs the built program on the display (Xvfb under ./test) and ends it the two ways a user can.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "fixtures/TestPaths.h"
#include "gui/X11Session.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::X11Session;

constexpr const char* kTitle = "Quillane Created By Vellacott For Vormhallow";

// The program started in a folder of its own, killed if a test leaves it running.
class RunningProgram {
public:
    explicit RunningProgram(const fs::path& folder) {
        const std::string program = test::ExecutablePath().string();
        pid_ = fork();
        if (pid_ == 0) {
            if (chdir(folder.c_str()) != 0) _exit(127);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~RunningProgram() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_t Pid() const { return pid_; }
    // The exit status, or nothing while the program is still running after `timeout`.
    std::optional<int> Wait(std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!status_) {
            int raw = 0;
            if (waitpid(pid_, &raw, WNOHANG) == pid_) {
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            } else if (std::chrono::steady_clock::now() >= end) {
                break;
            } else {
                std::this_thread::sleep_for(20ms);
            }
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

class DesktopRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x11.Connected()) GTEST_SKIP() << "no X display";
    }

    // The main window once it is shown, or 0 when it never appears.
    X11Session::WindowId WaitForMainWindow() {
        for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;) {
            if (X11Session::WindowId window = x11.FindMappedWindow(kTitle, program.Pid())) return window;
            if (program.Wait(100ms)) return 0;
        }
        return 0;
    }

    X11Session x11;
    RunningProgram program{test::MakeTempDir()};
};

TEST_F(DesktopRunTest, EscapeEndsTheProgramWithStatusZero) {
    const X11Session::WindowId window = WaitForMainWindow();
    ASSERT_NE(window, 0u) << "the main window did not appear";

    // At the top-left corner, and never smaller than 640 x 480 (here without a configuration file).
    const X11Session::Geometry geometry = x11.GeometryOf(window);
    EXPECT_EQ(geometry.x, 0);
    EXPECT_EQ(geometry.y, 0);
    EXPECT_GE(geometry.width, 640);
    EXPECT_GE(geometry.height, 480);

    // Held until the program ends: a press and release that both arrive while start-up is still
    // busy fall into one drain, and the loop would see the key up.
    const std::string press = "xdotool windowfocus --sync " + std::to_string(window) + " keydown Escape";
    ASSERT_EQ(std::system(press.c_str()), 0);
    const std::optional<int> status = program.Wait(20s);
    std::system("xdotool keyup Escape");
    EXPECT_EQ(status, std::optional<int>(0));
}

TEST_F(DesktopRunTest, ClosingTheWindowEndsTheProgramWithStatusZero) {
    const X11Session::WindowId window = WaitForMainWindow();
    ASSERT_NE(window, 0u) << "the main window did not appear";
    x11.SendCloseRequest(window);
    EXPECT_EQ(program.Wait(20s), std::optional<int>(0));
}

}  // namespace
}  // namespace quillane
