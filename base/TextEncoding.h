#pragma once
#include <string>
#include <string_view>

namespace quillane {

// The text without the UTF-8 byte-order mark that some editors put at the start of a file.
std::string_view WithoutByteOrderMark(std::string_view text);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Text from a file in UTF-8: valid UTF-8 stays as it is, anything else is taken as Windows-1252,
// the encoding of text files written on the program's original platform ("Caf\xE9" is "Café").
std::string Utf8FromFileText(std::string_view bytes);

}  // namespace quillane
