/*
 * Tests that JsonWriter writes compact JSON in plain ASCII, whatever bytes the texts hold. Write
 * handles a whole document and AppendString a single text, and the last test holds the two to the
 * same result.
 */
#include "engine/platform/JsonWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::JsonWriter;
using nlohmann::ordered_json;

namespace {

struct EscapeCase {
    std::string raw;
    std::string written;
};

}  // namespace

TEST(JsonWriterTest, TextsAreEscapedToPrintableAscii) {
    // The string with NUL needs its length spelled out, or it would end at the first byte. The
    // last entry is U+1F431, beyond 16 bits: less 0x10000 it leaves 0xF431, whose upper bits give
    // d83d and lower ten bits dc31.
    const std::vector<EscapeCase> cases = {
        {"plain text /~", "\"plain text /~\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"\b\t\n\f\r", "\"\\b\\t\\n\\f\\r\""},
        {std::string("\x00\x01\x1f", 3), "\"\\u0000\\u0001\\u001f\""},
        {"\x7f", "\"\\u007f\""},
        {"\xc3\xa9", "\"\\u00e9\""},
        {"\xd0\x9a\xd0\xbe\xd1\x82", "\"\\u041a\\u043e\\u0442\""},
        {"\xf0\x9f\x90\xb1", "\"\\ud83d\\udc31\""},
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(JsonWriter::Write(ordered_json(c.raw)), c.written) << c.written;
    }
}

TEST(JsonWriterTest, InvalidUtf8IsReplacedInsteadOfThrowing) {
    std::string written;
    // The stray ff and the cut-off c3 each become one U+FFFD. The literal is split because b is a
    // hex digit.
    ASSERT_NO_THROW(written = JsonWriter::Write(ordered_json("a\xff"
                                                             "b\xc3")));
    EXPECT_EQ(written, "\"a\\ufffdb\\ufffd\"");
}

TEST(JsonWriterTest, OutputIsCompactAndKeepsMemberOrder) {
    ordered_json json;
    json["zeta"] = 1;
    json["alpha"] = ordered_json::array({true, nullptr, 2.5});
    // Member names are escaped in the same way as values.
    json["k\x7f"] = ordered_json::object();
    EXPECT_EQ(JsonWriter::Write(json), "{\"zeta\":1,\"alpha\":[true,null,2.5],\"k\\u007f\":{}}");
}

TEST(JsonWriterTest, AppendStringWritesWhatTheDocumentWriterWrites) {
    const std::vector<std::string> texts = {
        "",
        "plain",
        "say \"hi\" \\ /",
        "\b\t\n\f\r",
        std::string("\x00\x1f\x7f", 3),
        "\xd0\x9a\xd0\xbe\xd1\x82",
        "\xf0\x9f\x90\xb1 cat",
        "bad \xff utf8",
    };
    for (const std::string& text : texts) {
        // The prefix shows that the text is added to the string and does not replace it.
        std::string appended = "prefix:";
        JsonWriter::AppendString(appended, text);
        EXPECT_EQ(appended, "prefix:" + JsonWriter::Write(ordered_json(text))) << text;
    }
}
