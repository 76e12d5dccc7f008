/*
 * Builds JSON text in one string, working out commas, line breaks and indentation from a stack of
 * open containers. Keys and values alike pass through BeginValue, which writes whatever must stand
 * before them. Calls must follow the nesting of the document, and every container must be closed
 * before Text is called; asserts check this.
 */
#include "base/JsonWriter.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/TextEncoding.h"

namespace quillane {

std::string JsonString(std::string_view text) {
    const std::string utf8 = Utf8FromNameBytes(text);
    std::string quoted = "\"";
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            quoted += escaped;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

void JsonWriter::NewLine(std::size_t depth) {
    text_ += '\n';
    text_.append(2 * depth, ' ');
}

void JsonWriter::BeginValue() {
    // The key has already written the comma and indentation, so its value follows on the same
    // line.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (open_.empty()) return;
    Open& container = open_.back();
    if (container.filled) text_ += ',';
    if (container.oneLine) {
        if (container.filled) text_ += ' ';
    } else {
        NewLine(open_.size());
    }
    container.filled = true;
}

void JsonWriter::Begin(char opening, char closing, JsonLayout layout) {
    // Must come before the push: the comma and indentation belong to the parent container.
    BeginValue();
    text_ += opening;
    // Inherited from the parent, since a line break inside would split a container meant for one
    // line.
    const bool oneLine =
        layout == JsonLayout::OneLine || layout_ == JsonLayout::OneLine || (!open_.empty() && open_.back().oneLine);
    open_.push_back({closing, oneLine});
}

void JsonWriter::End(char closing) {
    assert(!open_.empty() && open_.back().closing == closing && !afterKey_);
    const Open container = open_.back();
    open_.pop_back();
    // The container is already popped, so its closing bracket lines up with the line that opened
    // it; an empty one stays "{}" or "[]".
    if (container.filled && !container.oneLine) NewLine(open_.size());
    text_ += closing;
}

JsonWriter& JsonWriter::BeginObject(JsonLayout layout) {
    Begin('{', '}', layout);
    return *this;
}
JsonWriter& JsonWriter::EndObject() {
    End('}');
    return *this;
}
JsonWriter& JsonWriter::BeginArray(JsonLayout layout) {
    Begin('[', ']', layout);
    return *this;
}
JsonWriter& JsonWriter::EndArray() {
    End(']');
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    BeginValue();
    text_ += JsonString(name);
    text_ += ": ";
    afterKey_ = true;
    return *this;
}

// The text goes in unescaped, so it must already be valid JSON.
JsonWriter& JsonWriter::Literal(std::string_view text) {
    BeginValue();
    text_ += text;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
    return Literal(JsonString(text));
}

namespace {

// `value` as std::to_chars writes it (with a point, whatever the locale); null for a value JSON
// has no number for.
template <class... Format>
std::string NumberText(double value, Format... format) {
    if (!std::isfinite(value)) return "null";
    // The longest is the largest value with every digit before the point and some after it.
    char digits[512];
    const auto written = std::to_chars(digits, digits + sizeof digits, value, format...);
    assert(written.ec == std::errc());
    return std::string(digits, written.ptr);
}

}  // namespace

JsonWriter& JsonWriter::Number(double value) {
    // Six significant digits, so 1234567 comes out as 1.23457e+06.
    return Literal(NumberText(value, std::chars_format::general, 6));
}

JsonWriter& JsonWriter::Number(double value, int decimals) {
    // The largest double has 309 digits before the point; with a sign, the point and 100 decimals
    // that makes 411 characters, within NumberText's buffer.
    assert(decimals >= 0 && decimals <= 100);
    return Literal(NumberText(value, std::chars_format::fixed, decimals));
}

JsonWriter& JsonWriter::ExactNumber(double value) {
    // Without a format, to_chars gives the shortest text that reads back as the same double.
    return Literal(NumberText(value));
}

JsonWriter& JsonWriter::Bool(bool value) {
    return Literal(value ? "true" : "false");
}

JsonWriter& JsonWriter::Null() {
    return Literal("null");
}

std::string JsonWriter::Text() const {
    assert(open_.empty());
    return text_ + '\n';
}

}  // namespace quillane
