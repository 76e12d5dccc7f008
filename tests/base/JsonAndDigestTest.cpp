#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/JsonWriter.h"
#include "base/Sha256.h"
#include "base/TextEncoding.h"

namespace quillane {
namespace {

std::string Digest(const std::string& text) {
    return Sha256Hex({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// The standard's examples, and lengths around the block and padding boundaries (digests from
// Python's hashlib).
TEST(Sha256, GivesTheStandardsDigests) {
    EXPECT_EQ(Digest(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Digest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Digest("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Digest(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    EXPECT_EQ(Digest(std::string(55, 'x')), "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072");
    EXPECT_EQ(Digest(std::string(56, 'x')), "04c26261370ee7541549d16dee320c723e3fd14671e66a099afe0a377c16888e");
    EXPECT_EQ(Digest(std::string(64, 'x')), "7ce100971f64e7001e8fe5a51973ecdfe1ced42befe7ee8d5fd6219506b5393c");
    EXPECT_EQ(Digest(std::string(119, 'x')), "000b48d4edf0fa7bee3c6236ecd2785baa5db4eeb8bb54341b029e0d9fa5fb0c");
}

TEST(JsonWriter, PlacesCommasAndIndentsNestedValues) {
    JsonWriter json;
    json.BeginObject();
    json.Key("sheets")
        .BeginArray()
        .BeginObject()
        .Key("width")
        .Number(std::int64_t{640})
        .Key("ok")
        .Bool(true)
        .EndObject();
    json.EndArray();
    json.Key("empty").BeginArray().EndArray();
    json.Key("seconds").Number(1.25);
    json.EndObject();
    EXPECT_EQ(json.Text(),
              "{\n  \"sheets\": [\n    {\n      \"width\": 640,\n      \"ok\": true\n    }\n  ],\n"
              "  \"empty\": [],\n  \"seconds\": 1.25\n}\n");
}

TEST(JsonString, EscapesAndIsValidUtf8WhateverTheBytes) {
    EXPECT_EQ(JsonString("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\u000a\\u0001\"");
    EXPECT_EQ(JsonString("caf\xc3\xa9"), "\"caf\xc3\xa9\"");  // UTF-8 stays as it is
    const std::string latin = JsonString("caf\xe9 \x80 \xff");
    EXPECT_TRUE(IsValidUtf8(latin));
    EXPECT_EQ(latin, "\"caf\xc3\xa9 \xe2\x82\xac \xc3\xbf\"");
    // One stray byte is read alone; the UTF-8 folder names around it stay UTF-8.
    EXPECT_EQ(JsonString("dossier \xc3\xa9/caf\xe9/\xe2\x82\xac"), "\"dossier \xc3\xa9/caf\xc3\xa9/\xe2\x82\xac\"");
}

}  // namespace
}  // namespace quillane
