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

void JsonWriter::BeginValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (filled_.empty()) return;
    if (filled_.back()) text_ += ",";
    filled_.back() = true;
    text_ += "\n" + std::string(2 * filled_.size(), ' ');
}

void JsonWriter::Open(char bracket) {
    BeginValue();
    text_ += bracket;
    filled_.push_back(false);
}

void JsonWriter::Close(char bracket) {
    assert(!filled_.empty() && !afterKey_);
    const bool filled = filled_.back();
    filled_.pop_back();
    if (filled) text_ += "\n" + std::string(2 * filled_.size(), ' ');
    text_ += bracket;
}

JsonWriter& JsonWriter::BeginObject() {
    Open('{');
    return *this;
}
JsonWriter& JsonWriter::EndObject() {
    Close('}');
    return *this;
}
JsonWriter& JsonWriter::BeginArray() {
    Open('[');
    return *this;
}
JsonWriter& JsonWriter::EndArray() {
    Close(']');
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    BeginValue();
    text_ += JsonString(name) + ": ";
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
    BeginValue();
    text_ += JsonString(text);
    return *this;
}

JsonWriter& JsonWriter::Number(std::int64_t value) {
    BeginValue();
    text_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Number(double value) {
    assert(std::isfinite(value));
    BeginValue();
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 6);
    text_.append(digits, written.ptr);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeginValue();
    text_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeginValue();
    text_ += "null";
    return *this;
}

}  // namespace quillane
