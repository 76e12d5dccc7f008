#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace quillane {

// The text without the UTF-8 byte-order mark that some editors put at the start of a file.
std::string_view WithoutByteOrderMark(std::string_view text);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The length of the well-formed UTF-8 sequence at the start of `bytes` (1 for an ASCII byte), or 0
// when the bytes there are not one (or `bytes` is empty).
std::size_t Utf8SequenceLength(std::string_view bytes);

// Text from a file in UTF-8: valid UTF-8 stays as it is, anything else is taken as Windows-1252,
// the encoding of text files written on the program's original platform ("Caf\xE9" is "Café").
// The choice is made for the text as a whole: in a Windows-1252 line, a pair such as "É”" is
// also well-formed UTF-8, and only the line's other bytes show which it is.
std::string Utf8FromFileText(std::string_view bytes);

// A name or path in UTF-8, for JSON: each well-formed UTF-8 sequence stays as it is and each byte
// that is not part of one is read alone as Windows-1252. A path joins folder names made by
// different systems, so one Latin-1 name does not make the UTF-8 ones around it Latin-1.
std::string Utf8FromNameBytes(std::string_view bytes);

}  // namespace quillane
