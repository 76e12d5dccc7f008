// The program's entry point: the desktop program, or a command of the command line.
#include <cstdio>

int main(int, char**) {
    std::puts("Quillane");
    return 0;
}
