// The executable's version record. Only the program itself is linked with it, so the help window
// can tell a released build from a test or tool binary by reading its own file.
#include "Version.h"

[[gnu::used, gnu::section(QUILLANE_VERSION_SECTION)]] extern const char kQuillaneVersionRecord[] =
    "FileVersion=" QUILLANE_FILE_VERSION "\0ProductVersion=" QUILLANE_PRODUCT_VERSION;
