#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// `text` as a JSON string literal, quotes included. The result is valid UTF-8 whatever the bytes:
// each byte that is not part of valid UTF-8 (a file name from another system) is read alone as
// Windows-1252, as the program reads such text files, and the valid UTF-8 around it stays as it
// is. Quotes, backslashes and control characters are escaped.
std::string JsonString(std::string_view text);

// Builds one JSON document, two spaces of indentation a level, commas placed by the writer:
//
//   JsonWriter json;
//   json.BeginObject().Key("sheets").BeginArray().String("a.png").EndArray().EndObject();
//   json.Text();  // {\n  "sheets": [\n    "a.png"\n  ]\n}\n
//
// Keys and strings go through JsonString, so the document is valid UTF-8 JSON.
class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    // The name of the next value in an object.
    JsonWriter& Key(std::string_view name);
    JsonWriter& String(std::string_view text);
    JsonWriter& Number(std::int64_t value);
    // Finite values only; written with up to 6 significant digits, with a point whatever the locale.
    JsonWriter& Number(double value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();

    // The document, with a line end after it; only once every object and array is ended.
    std::string Text() const { return text_ + "\n"; }

private:
    // Starts a value: the comma after the one before, and its line, unless it follows its key.
    void BeginValue();
    void Open(char bracket);
    void Close(char bracket);

    std::string text_;
    // For each open object or array: whether it holds a value yet.
    std::vector<bool> filled_;
    bool afterKey_ = false;
};

}  // namespace quillane
