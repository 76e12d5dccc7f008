#pragma once
#include <concepts>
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

// How a document, or an object or array in it, is laid out.
enum class JsonLayout {
    // A value a line, indented two spaces a level.
    Indented,
    // On one line: `{"a": 1, "b": [true, null]}`; everything inside it is on that line too. A
    // writer in this layout gives one JSON document a line, as scripts read a stream of them.
    OneLine,
};

// Builds one JSON document, commas placed by the writer:
//
//   JsonWriter json;
//   json.BeginObject().Key("sheets").BeginArray().String("a.png").EndArray();
//   json.Key("size").BeginObject(JsonLayout::OneLine).Key("w").Number(64).EndObject().EndObject();
//   json.Text();  // {\n  "sheets": [\n    "a.png"\n  ],\n  "size": {"w": 64}\n}\n
//
// Keys and strings go through JsonString, so the document is valid UTF-8 JSON.
class JsonWriter {
public:
    explicit JsonWriter(JsonLayout layout = JsonLayout::Indented) : layout_(layout) {}

    // An object or array in `layout`; one inside a one-line value is on its line whatever it asks.
    JsonWriter& BeginObject(JsonLayout layout = JsonLayout::Indented);
    JsonWriter& EndObject();
    JsonWriter& BeginArray(JsonLayout layout = JsonLayout::Indented);
    JsonWriter& EndArray();
    // The name of the next value in an object.
    JsonWriter& Key(std::string_view name);
    JsonWriter& String(std::string_view text);
    template <std::integral Integer>
    requires(!std::same_as<Integer, bool>) JsonWriter& Number(Integer value) { return Literal(std::to_string(value)); }
    // With a point whatever the locale, null when not finite (JSON has no infinity): with up to 6
    // significant digits...
    JsonWriter& Number(double value);
    // ... with `decimals` digits after the point (a score as 1.00) ...
    JsonWriter& Number(double value, int decimals);
    // ... or with the fewest digits that read back as `value` (a value as the user gave it).
    JsonWriter& ExactNumber(double value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();

    // The document, with a line end after it; only once every object and array is ended.
    std::string Text() const;

private:
    struct Open {
        char closing;
        bool oneLine;
        bool filled = false;  // holds a value yet
    };

    // Writes a value that is not an object or array, as it is.
    JsonWriter& Literal(std::string_view text);
    // Starts a value: the comma after the one before, and its line, unless it follows its key.
    void BeginValue();
    void Begin(char opening, char closing, JsonLayout layout);
    void End(char closing);
    // A line end and the indentation of the level `depth`.
    void NewLine(std::size_t depth);

    JsonLayout layout_;
    std::string text_;
    std::vector<Open> open_;  // the objects and arrays not ended yet, outermost first
    bool afterKey_ = false;
};

}  // namespace quillane
