#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/JsonWriter.h"
#include "base/Sha256.h"
#include "base/TextEncoding.h"

namespace quillane {
namespace {

std::string Digest(const std::string& text) {
    // The length is passed along, so a zero byte in the text would not end it.
    return Sha256Hex({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// The standard's examples, and lengths around the block and padding boundaries (digests from
// Python's hashlib).
TEST(Sha256, GivesTheStandardsDigests) {
    EXPECT_EQ(Digest(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Digest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Digest("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // A long input of many blocks: 1000000 / 64 = 15625, with no remainder.
    EXPECT_EQ(Digest(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // Padding needs at least one byte and an eight-byte length. So 55 + 9 = 64 just fills one
    // block, 56 spills into a second, and 119 + 9 = 128 just fills two.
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

// One-line values (a whole document, or an object or array inside an indented one) keep what is
// inside them on their line, with a space after each comma and colon.
TEST(JsonWriter, WritesOneLineDocumentsAndValues) {
    JsonWriter line(JsonLayout::OneLine);
    line.BeginObject().Key("file").String("a.png").Key("sizes").BeginArray().Number(1).Number(2).EndArray();
    line.Key("inner").BeginObject(JsonLayout::Indented).Key("none").Null().EndObject();
    line.Key("empty").BeginObject().EndObject().EndObject();
    EXPECT_EQ(line.Text(), "{\"file\": \"a.png\", \"sizes\": [1, 2], \"inner\": {\"none\": null}, \"empty\": {}}\n");

    JsonWriter mixed;
    mixed.BeginObject().Key("rect").BeginObject(JsonLayout::OneLine).Key("x").Number(-3);
    mixed.Key("at").BeginArray().Number(4).EndArray().EndObject();
    mixed.Key("list").BeginArray().BeginObject(JsonLayout::OneLine).Key("y").Number(5).EndObject().EndArray();
    mixed.EndObject();
    EXPECT_EQ(mixed.Text(), "{\n  \"rect\": {\"x\": -3, \"at\": [4]},\n  \"list\": [\n    {\"y\": 5}\n  ]\n}\n");
}

// Numbers have a point in every locale, and JSON has no infinity or NaN: those are null.
TEST(JsonWriter, WritesNumbersAsAskedAndNullForWhatJsonCannotHold) {
    JsonWriter json(JsonLayout::OneLine);
    json.BeginArray().Number(std::uint64_t{18446744073709551615u}).Number(-7).Number(0.1234567);
    json.Number(0.5, 2).Number(1e300, 1).ExactNumber(1.2345678).ExactNumber(2.0);
    json.Number(std::numeric_limits<double>::infinity()).ExactNumber(std::nan("")).Number(-HUGE_VAL, 2).EndArray();
    const std::string text = json.Text();
    // 1e300 in full, as Python's int(1e300) writes it.
    const std::string huge =
        "10000000000000000525047602552044202487044685811081591549158541155118024579889081957863713750804478640437044"
        "43832883878176942523235360430575644792184786706982848387200926575803737830233794788090059368953234970799945"
        "081119038967640880074652742780142494579258788820056842838115669472196386865459400540160";
    EXPECT_EQ(text, "[18446744073709551615, -7, 0.123457, 0.50, " + huge + ".0, 1.2345678, 2, null, null, null]\n");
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
