/*
 * Tests how JsonMapper turns records into JSON text and back, using small structs declared with
 * the two record macros. JSON_RECORD is lenient: members that are missing or null keep the
 * defaults from the struct. JSON_STRICT_RECORD insists on the members it names. In both, a value
 * of the wrong type throws, and the tests catch it as the base exception of the JSON library.
 */
#include "engine/platform/JsonMapper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using engine::JsonMapper;
using nlohmann::ordered_json;

namespace {

// The fixed underlying type lets a number without an enumerator be held, as the test with 42
// relies on.
enum class Shade : int32_t { LIGHT = 0, DARK = 5 };

struct Item {
    int32_t id = 0;
    std::string name;
};
JSON_RECORD(Item, id, name);

// One member for each kind of value the tests cover. Text, count and ratio have defaults that
// differ from zero or empty, so a kept default can be told from a cleared member.
struct Sample {
    std::string text = "default";
    int32_t count = 7;
    int64_t big = 0;
    double ratio = 0.5;
    bool flag = false;
    Shade shade = Shade::LIGHT;
    std::optional<int32_t> maybe;
    std::vector<std::string> tags;
    std::vector<Item> items;
    Item item;
};
// The order of the names here is the order in which the members are written.
JSON_RECORD(Sample, text, count, big, ratio, flag, shade, maybe, tags, items, item);

struct Strict {
    int32_t number = 0;
    std::string text;
    // The optional member may be null in a strict record, but its name must still be present.
    std::optional<std::string> note;
};
JSON_STRICT_RECORD(Strict, number, text, note);

Sample FullSample() {
    Sample sample;
    sample.text = "caf\xc3\xa9";
    sample.count = -3;
    // This is 2^53 + 1, which a double cannot hold. If the number passed through a double it would
    // come back changed.
    sample.big = 9007199254740993;
    sample.ratio = 0.25;
    sample.flag = true;
    sample.shade = Shade::DARK;
    sample.maybe = 4;
    sample.tags = {"a", "b"};
    sample.items = {{1, "one"}, {2, "two"}};
    sample.item = {9, "nine"};
    return sample;
}

}  // namespace

TEST(JsonMapperTest, WritesFieldsInDeclarationOrder) {
    EXPECT_EQ(JsonMapper::ToText(FullSample()),
              "{\"text\":\"caf\\u00e9\",\"count\":-3,\"big\":9007199254740993,\"ratio\":0.25,"
              "\"flag\":true,\"shade\":5,\"maybe\":4,\"tags\":[\"a\",\"b\"],"
              "\"items\":[{\"id\":1,\"name\":\"one\"},{\"id\":2,\"name\":\"two\"}],"
              "\"item\":{\"id\":9,\"name\":\"nine\"}}");
}

TEST(JsonMapperTest, AbsentOptionalIsWrittenAsNull) {
    Sample sample;
    EXPECT_EQ(JsonMapper::ToText(sample),
              "{\"text\":\"default\",\"count\":7,\"big\":0,\"ratio\":0.5,\"flag\":false,"
              "\"shade\":0,\"maybe\":null,\"tags\":[],\"items\":[],\"item\":{\"id\":0,"
              "\"name\":\"\"}}");
}

TEST(JsonMapperTest, RoundTripKeepsEveryField) {
    const Sample read = JsonMapper::FromText<Sample>(JsonMapper::ToText(FullSample()));
    // Sample has no comparison of its own, so the written texts stand in for one.
    EXPECT_EQ(JsonMapper::ToText(read), JsonMapper::ToText(FullSample()));
    EXPECT_EQ(read.big, 9007199254740993);
    EXPECT_EQ(read.shade, Shade::DARK);
    ASSERT_EQ(read.items.size(), 2u);
    EXPECT_EQ(read.items[1].name, "two");
}

TEST(JsonMapperTest, UnknownMembersAreIgnoredAndMissingOrNullMembersKeepDefaults) {
    // Text with a capital is an unknown name and not the member text. The inner item follows the
    // same rules: its missing id stays 0.
    const Sample read = JsonMapper::FromText<Sample>(
        "{\"extra\":{\"deep\":[1,2]},\"count\":null,\"maybe\":null,\"flag\":true,"
        "\"item\":{\"name\":\"x\",\"more\":1},\"Text\":\"wrong case\"}");
    EXPECT_EQ(read.text, "default");
    EXPECT_EQ(read.count, 7);
    EXPECT_FALSE(read.maybe.has_value());
    EXPECT_TRUE(read.flag);
    EXPECT_EQ(read.item.id, 0);
    EXPECT_EQ(read.item.name, "x");
}

TEST(JsonMapperTest, UndeclaredEnumNumbersAreKept) {
    EXPECT_EQ(JsonMapper::FromText<Sample>("{\"shade\":42}").shade, static_cast<Shade>(42));
}

TEST(JsonMapperTest, MembersOfTheWrongTypeThrow) {
    // 2147483648 and -2147483649 lie one step outside the range of int32_t and must not wrap.
    // Kinds are not converted into one another: a quoted 7 is no number, true is no count, and 1
    // is no flag. The last five entries are whole documents that are not objects.
    const std::vector<std::string> wrong = {
        "{\"text\":5}",
        "{\"count\":\"7\"}",
        "{\"count\":1.5}",
        "{\"count\":true}",
        "{\"count\":2147483648}",
        "{\"count\":-2147483649}",
        "{\"big\":1e30}",
        "{\"ratio\":\"x\"}",
        "{\"flag\":1}",
        "{\"shade\":\"DARK\"}",
        "{\"maybe\":\"4\"}",
        "{\"tags\":\"a\"}",
        "{\"tags\":[1]}",
        "{\"items\":[5]}",
        "{\"items\":{}}",
        "{\"item\":[]}",
        "{\"item\":{\"id\":\"1\"}}",
        "[]",
        "5",
        "\"text\"",
        "null",
    };
    for (const std::string& text : wrong) {
        EXPECT_THROW((void)JsonMapper::FromText<Sample>(text), ordered_json::exception) << text;
    }
}

TEST(JsonMapperTest, MalformedTextThrows) {
    // Covers text that is cut short, single quotes, a byte that is not UTF-8, and a second
    // document after the first.
    const std::vector<std::string> malformed = {
        "", "{", "{\"text\":}", "{'text':1}", "{\"text\":\"a\xff\"}", "{} {}"};
    for (const std::string& text : malformed) {
        EXPECT_THROW((void)JsonMapper::FromText<Sample>(text), ordered_json::exception) << text;
    }
}

TEST(JsonMapperTest, NullListElementsBecomeDefaults) {
    // A null element keeps its place in the list, so the record with id 3 stays at index 1. An
    // element of another kind, such as 5, throws instead.
    const Sample read = JsonMapper::FromText<Sample>("{\"items\":[null,{\"id\":3}]}");
    ASSERT_EQ(read.items.size(), 2u);
    EXPECT_EQ(read.items[0].id, 0);
    EXPECT_EQ(read.items[1].id, 3);
}

TEST(JsonMapperTest, StrictRecordRequiresEveryMember) {
    const Strict read =
        JsonMapper::FromText<Strict>("{\"note\":null,\"text\":\"t\",\"number\":2,\"extra\":true}");
    EXPECT_EQ(read.number, 2);
    EXPECT_EQ(read.text, "t");
    EXPECT_FALSE(read.note.has_value());

    // The first three leave out number, text and note in turn. The last two give null to members
    // that are not optional.
    const std::vector<std::string> refused = {
        "{\"text\":\"t\",\"note\":null}",
        "{\"number\":2,\"note\":null}",
        "{\"number\":2,\"text\":\"t\"}",
        "{\"number\":null,\"text\":\"t\",\"note\":null}",
        "{\"number\":2,\"text\":null,\"note\":null}",
    };
    for (const std::string& text : refused) {
        EXPECT_THROW((void)JsonMapper::FromText<Strict>(text), ordered_json::exception) << text;
    }
}

TEST(JsonMapperTest, ScalarsAndListsAtTheTop) {
    EXPECT_EQ(JsonMapper::ToText(std::vector<Shade>{Shade::DARK, Shade::LIGHT}), "[5,0]");
    // A vector of bool hands out proxy objects instead of real bools, so it is checked on its own.
    EXPECT_EQ(JsonMapper::ToText(std::vector<bool>{true, false}), "[true,false]");
    EXPECT_EQ(JsonMapper::FromText<std::vector<int64_t>>("[1,-9223372036854775808]"),
              (std::vector<int64_t>{1, INT64_MIN}));
    // A whole number is accepted where a double is wanted, though 1.5 is refused for an integer.
    EXPECT_EQ(JsonMapper::FromText<double>("3"), 3.0);
}
