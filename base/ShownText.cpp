#include "base/ShownText.h"

#include <cstdint>
#include <cstdio>

#include "base/TextEncoding.h"

namespace quillane {
namespace {

// The code point of the well-formed UTF-8 sequence `sequence` (of 2 to 4 bytes).
char32_t CodePoint(std::string_view sequence) {
    const auto lead = static_cast<std::uint8_t>(sequence[0]);
    char32_t code = lead & (0x7F >> sequence.size());
    for (std::size_t i = 1; i < sequence.size(); ++i) {
        code = (code << 6) | (static_cast<std::uint8_t>(sequence[i]) & 0x3F);
    }
    return code;
}

// Characters that are valid UTF-8 yet change what a terminal or a text layout does rather than
// show themselves: the C1 controls (some terminals read U+009B as the start of a command), the
// line and paragraph separators (a line break in a message box), and the bidirectional
// embeddings, overrides and isolates (they reorder the characters after them on screen).
bool IsHiddenCharacter(char32_t code) {
    return (code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029 || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

void AppendEscaped(std::string& out, const char* format, unsigned value) {
    char escaped[12];
    std::snprintf(escaped, sizeof escaped, format, value);
    out += escaped;
}

}  // namespace

std::string ShownText(std::string_view text, std::size_t mostCharacters) {
    std::string shown;
    shown.reserve(text.size());
    std::size_t characters = 0;
    while (!text.empty()) {
        if (characters++ == mostCharacters) return shown + "...";
        const std::size_t length = Utf8SequenceLength(text);
        const auto byte = static_cast<std::uint8_t>(text.front());
        if (length == 0 || (length == 1 && ((byte < 0x20 && byte != '\t') || byte == 0x7F))) {
            AppendEscaped(shown, "\\x%02x", byte);
            text.remove_prefix(1);
            continue;
        }
        const std::string_view sequence = text.substr(0, length);
        if (length > 1 && IsHiddenCharacter(CodePoint(sequence))) {
            AppendEscaped(shown, "\\u%04x", static_cast<unsigned>(CodePoint(sequence)));
        } else {
            shown += sequence;
        }
        text.remove_prefix(length);
    }
    return shown;
}

std::string ShownText(std::string_view text) {
    return ShownText(text, std::string_view::npos);
}

std::string ShownPath(const std::filesystem::path& path) {
    return ShownText(path.native());
}

}  // namespace quillane
