/*
 * Checks the conversion between C++ values and JSON text in both directions. ToJson is compared
 * with exact strings, so spacing, member order and escaping are all part of what is tested.
 * ToObject has three outcomes: a value, an empty optional for empty text or a JSON null, and an
 * exception for text that is malformed or of the wrong type.
 */
#include "protocol/JsonHelper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "protocol/CommandEnums.h"
#include "protocol/ComplaintMessageView.h"

namespace protocol {

using nlohmann::ordered_json;

TEST(JsonHelperTest, ScalarsAreWrittenAsJsonLiterals) {
    EXPECT_EQ(JsonHelper::ToJson(true), "true");
    EXPECT_EQ(JsonHelper::ToJson(int32_t{42}), "42");
    EXPECT_EQ(JsonHelper::ToJson(int32_t{-7}), "-7");
    // The largest 64-bit value must keep all its digits; passing through a double would round it
    // up to 9223372036854775808.
    EXPECT_EQ(JsonHelper::ToJson(std::numeric_limits<int64_t>::max()), "9223372036854775807");
    EXPECT_EQ(JsonHelper::ToJson(1.5), "1.5");
    EXPECT_EQ(JsonHelper::ToJson(std::string("abc")), "\"abc\"");
    EXPECT_EQ(JsonHelper::ToJson("a\"b\\c\n"), "\"a\\\"b\\\\c\\n\"");
    EXPECT_EQ(JsonHelper::ToJson(std::string("\xd0\x9f\xd1\x80\xd0\xb8")),
              "\"\\u041f\\u0440\\u0438\"");
}

TEST(JsonHelperTest, EnumsListsAndRecordsGoThroughTheMapper) {
    EXPECT_EQ(JsonHelper::ToJson(SUPPORT_COMMAND::UNKNOWN), "-1");
    // Enumerators are written as their numbers, in a list as well as alone.
    EXPECT_EQ(JsonHelper::ToJson(std::vector<COMMAND_FAMILY>{COMMAND_FAMILY::DEV}), "[8]");
    EXPECT_EQ(JsonHelper::ToJson(std::vector<std::string>{"x", "y"}), "[\"x\",\"y\"]");
    EXPECT_EQ(JsonHelper::ToJson(std::make_tuple(1, "x", true)), "[1,\"x\",true]");
    EXPECT_EQ(JsonHelper::ToJson(ordered_json::array({1, "x", true})), "[1,\"x\",true]");
    EXPECT_EQ(JsonHelper::ToJson(ComplaintMessageView{"hi", "2024-01-02", true}),
              "{\"text\":\"hi\",\"date\":\"2024-01-02\",\"my\":true}");
}

// Null counts as absent even with white space around it, and for lists as well as records.
TEST(JsonHelperTest, EmptyTextAndNullReadAsAbsent) {
    for (const std::string text : {"", "null", " null\n"}) {
        EXPECT_FALSE(JsonHelper::ToObject<ComplaintMessageView>(text).has_value()) << text;
        EXPECT_FALSE(JsonHelper::ToObject<std::vector<std::string>>(text).has_value()) << text;
    }
}

TEST(JsonHelperTest, ReadsScalarsListsAndRecords) {
    EXPECT_EQ(JsonHelper::ToObject<int32_t>("42"), 42);
    EXPECT_EQ(JsonHelper::ToObject<std::string>("\"\\u041f\""), "\xd0\x9f");
    EXPECT_EQ(JsonHelper::ToObject<std::vector<std::string>>("[\"a\",\"b\"]"),
              (std::vector<std::string>{"a", "b"}));
    // Members may come in any order: the unknown one is ignored and the missing date stays an
    // empty string.
    const std::optional<ComplaintMessageView> message =
        JsonHelper::ToObject<ComplaintMessageView>("{\"my\":true,\"text\":\"t\",\"other\":1}");
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->text, "t");
    EXPECT_EQ(message->date, "");
    EXPECT_TRUE(message->my);
}

TEST(JsonHelperTest, MalformedOrMismatchedTextThrows) {
    // A single space throws, unlike the empty text, which reads as absent. The last three entries
    // are valid JSON, but of the wrong type for a field or for the whole record.
    const std::vector<std::string> bad = {"abc", "{", " ", "[1,]", "{\"text\":1}", "[]", "7"};
    for (const std::string& text : bad) {
        EXPECT_THROW((void)JsonHelper::ToObject<ComplaintMessageView>(text),
                     ordered_json::exception)
            << text;
    }
    // A number in quotes is not converted.
    EXPECT_THROW((void)JsonHelper::ToObject<int32_t>("\"42\""), ordered_json::exception);
}

}  // namespace protocol
