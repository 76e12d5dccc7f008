// The program's entry point: a command of the command line when the arguments name one,
// otherwise the desktop program.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/SignalCleanup.h"
#ifdef QUILLANE_HAS_GUI
#include "qt/Desktop.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (auto status = quillane::RunCommandLine(args)) return *status;
    // A desktop save under way when the session ends leaves no temporary file either.
    const quillane::SignalCleanup cleanup;
#ifdef QUILLANE_HAS_GUI
    return quillane::RunDesktop(argc, argv);
#else
    std::fputs("quillane: this build has no desktop program; see 'quillane --help'\n", stderr);
    return 2;
#endif
}
