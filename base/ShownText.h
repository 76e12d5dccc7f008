#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace quillane {

// Text that came from outside the program (a file name or path, a line of a file, a maze's event
// text) as a terminal or a message box shows it. The one way such text reaches the user: valid
// UTF-8 and tabs stay as they are; a control byte, and each byte that is not part of valid UTF-8,
// is written as "\x1b"; a control character of UTF-8 (U+0080 to U+009F), a line or paragraph
// separator, and the marks that reorder bidirectional text are written as "\u009b", so a name can
// neither send a terminal a command, nor fake a line of a message, nor show itself other than it
// is. The result is valid UTF-8. A backslash stays as it is, so "Data\world.txt" reads as written.
std::string ShownText(std::string_view text);

// The same, showing at most `mostCharacters` characters (each escape counts as one) and "..."
// after them when there were more.
std::string ShownText(std::string_view text, std::size_t mostCharacters);

// A path's bytes shown as above.
std::string ShownPath(const std::filesystem::path& path);

}  // namespace quillane
