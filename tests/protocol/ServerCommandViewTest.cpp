/*
 * Checks the envelope that carries a command: a family number, a command number, a data string and
 * optional rows. The payload is first turned into JSON text, and that text is then stored as a
 * string in the envelope, so it is escaped twice on the wire. FromJson undoes only the outer layer
 * and leaves data for a second parse. The tests compare exact output, read envelopes of unusual
 * shape, and require one exception type for all the malformed ones listed.
 */
#include "protocol/ServerCommandView.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "protocol/OneSignalView.h"

namespace protocol {

using nlohmann::ordered_json;

namespace {

// Takes an enumerator of any of the command enums, since the view is built with a plain number
// next to the family.
int32_t Number(auto command) {
    return static_cast<int32_t>(command);
}

}  // namespace

TEST(ServerCommandViewTest, WithoutPayloadDataIsAnEmptyString) {
    const ServerCommandView view(COMMAND_FAMILY::SUPPORT, Number(SUPPORT_COMMAND::GET_BUGREPORT));
    EXPECT_EQ(view.data, "");
    EXPECT_EQ(view.ToJson(), "{\"commandFamily\":3,\"command\":3001,\"data\":\"\"}");
    // An optional without a value acts like a missing payload: data is empty, not the text null.
    const ServerCommandView absent(COMMAND_FAMILY::INFO, Number(INFO_COMMAND::BOOKS_INFO),
                                   std::optional<std::string>());
    EXPECT_EQ(absent.data, "");
}

TEST(ServerCommandViewTest, PayloadIsWrittenAsJsonTextInsideTheDataString) {
    const ServerCommandView number(COMMAND_FAMILY::SUPPORT,
                                   Number(SUPPORT_COMMAND::CLOSE_COMPLAINT), 42);
    EXPECT_EQ(number.data, "42");

    const ServerCommandView text(COMMAND_FAMILY::ITEM, Number(ITEM_COMMAND::BUNDLE_LOADED),
                                 std::string("abc"));
    // Data keeps the quotes of the JSON string, so abc is five characters here; the envelope then
    // puts a backslash before each quote.
    EXPECT_EQ(text.data, "\"abc\"");
    EXPECT_EQ(text.ToJson(), "{\"commandFamily\":5,\"command\":203,\"data\":\"\\\"abc\\\"\"}");

    const ServerCommandView list(COMMAND_FAMILY::SUPPORT, Number(SUPPORT_COMMAND::ADD_NEW_ANSWER),
                                 std::make_tuple(1, "x", true));
    EXPECT_EQ(list.data, "[1,\"x\",true]");

    const ServerCommandView record(COMMAND_FAMILY::USER, Number(USER_COMMAND::ONE_SIGNAL_INFO),
                                   OneSignalView{"id-1", "tok"});
    EXPECT_EQ(record.ToJson(),
              "{\"commandFamily\":1,\"command\":1004,"
              "\"data\":\"{\\\"oneSignalId\\\":\\\"id-1\\\",\\\"token\\\":\\\"tok\\\"}\"}");
}

TEST(ServerCommandViewTest, NonAsciiTextStaysEscapedThroughBothLayers) {
    const ServerCommandView view(COMMAND_FAMILY::SUPPORT, Number(SUPPORT_COMMAND::ADD_NEW_ANSWER),
                                 std::make_tuple(5, std::string("\xd0\x9f\xf0\x9f\x90\xb1")));
    EXPECT_EQ(view.data, "[5,\"\\u041f\\ud83d\\udc31\"]");
    const std::string text = view.ToJson();
    // The list is printable ASCII from space to tilde, so npos means that no other byte, not even
    // a line break, is in the text.
    EXPECT_EQ(text.find_first_not_of(" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                     "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"),
              std::string::npos);
    EXPECT_EQ(ServerCommandView::FromJson(text).data, view.data);
}

TEST(ServerCommandViewTest, ReadsEnvelopesInAnyMemberOrderAndIgnoresExtras) {
    const ServerCommandView view = ServerCommandView::FromJson(
        "{\"data\":\"true\",\"extra\":[1,{}],\"command\":8016,\"commandFamily\":8}");
    EXPECT_EQ(view.commandFamily, COMMAND_FAMILY::DEV);
    EXPECT_EQ(view.command, Number(DEV_COMMAND::TUTORIAL));
    EXPECT_EQ(view.data, "true");
    EXPECT_EQ(ServerCommandView::FromJson("{\"commandFamily\":2,\"command\":1,\"data\":\"\"}")
                  .commandFamily,
              static_cast<COMMAND_FAMILY>(2));
    // An unknown member is skipped however deep it is: a reader that recursed once for each of
    // these 100000 brackets could run out of stack.
    const std::string deepExtra =
        "{\"commandFamily\":1,\"command\":1000,\"data\":\"\",\"x\":" + std::string(100000, '[') +
        std::string(100000, ']') + "}";
    EXPECT_EQ(ServerCommandView::FromJson(deepExtra).command, Number(USER_COMMAND::LOGIN_SUCCESS));
}

TEST(ServerCommandViewTest, RowsAreWrittenOnlyWhenThereAreAndReadBack) {
    ServerCommandView view(COMMAND_FAMILY::USAGE, 9002, std::string("x"));
    EXPECT_EQ(view.ToJson().find("rows"), std::string::npos);
    // The second row is 2^53 + 1, which a double cannot hold; reading it as one would give
    // 9007199254740992.
    view.rows = {3, 9007199254740993};
    const std::string text = view.ToJson();
    EXPECT_EQ(text,
              R"({"commandFamily":9,"command":9002,"data":"\"x\"","rows":[3,9007199254740993]})");
    EXPECT_EQ(ServerCommandView::FromJson(text).rows, view.rows);
    // An envelope without the rows member reads back as an empty list, so leaving it out loses
    // nothing.
    EXPECT_TRUE(ServerCommandView::FromJson(ServerCommandView(COMMAND_FAMILY::USAGE, 1).ToJson())
                    .rows.empty());
}

TEST(ServerCommandViewTest, MalformedEnvelopesThrow) {
    // The list starts with texts that are not objects, then leaves out each required member in
    // turn, then gives members wrong types. 2147483648 is one above the largest 32-bit command,
    // and the byte \xff is not valid UTF-8. Rows may be absent, but if present they must be an
    // array of whole numbers.
    const std::vector<std::string> malformed = {
        "",
        "null",
        "abc",
        "{",
        "[]",
        "42",
        "\"{}\"",
        "{\"command\":1,\"data\":\"\"}",
        "{\"commandFamily\":1,\"data\":\"\"}",
        "{\"commandFamily\":1,\"command\":1}",
        "{\"commandFamily\":\"1\",\"command\":1,\"data\":\"\"}",
        "{\"commandFamily\":1.5,\"command\":1,\"data\":\"\"}",
        "{\"commandFamily\":1,\"command\":true,\"data\":\"\"}",
        "{\"commandFamily\":1,\"command\":2147483648,\"data\":\"\"}",
        "{\"commandFamily\":1,\"command\":1,\"data\":null}",
        "{\"commandFamily\":1,\"command\":1,\"data\":5}",
        "{\"commandFamily\":1,\"command\":1,\"data\":{}}",
        "{\"commandFamily\":null,\"command\":1,\"data\":\"\"}",
        "{\"commandFamily\":1,\"command\":1,\"data\":\"\xff\"}",
        "{\"commandFamily\":1,\"command\":1,\"data\":\"\"} trailing",
        "{\"commandFamily\":1,\"command\":1,\"data\":\"\",\"rows\":5}",
        "{\"commandFamily\":1,\"command\":1,\"data\":\"\",\"rows\":[1.5]}",
        "{\"commandFamily\":1,\"command\":1,\"data\":\"\",\"rows\":[\"1\"]}",
        std::string(100000, '['),
    };
    for (const std::string& text : malformed) {
        // The message is cut to 80 characters because the last text is 100000 brackets long.
        EXPECT_THROW((void)ServerCommandView::FromJson(text), ordered_json::exception)
            << text.substr(0, 80);
    }
}

// The generic entry point must not be more lenient than FromJson: a missing member throws here too
// and is not filled with a default, as it is for other records.
TEST(ServerCommandViewTest, JsonHelperReadsTheEnvelopeAsStrictly) {
    EXPECT_THROW((void)JsonHelper::ToObject<ServerCommandView>("{\"commandFamily\":1}"),
                 ordered_json::exception);
    EXPECT_EQ(
        JsonHelper::ToObject<ServerCommandView>("{\"commandFamily\":0,\"command\":3,\"data\":\"\"}")
            ->command,
        Number(LOGIN_COMMAND::CONNECT_SUCCESS));
}

TEST(ServerCommandViewTest, EnvelopeReaderDecodesEscapesAsTheGeneralParserDoes) {
    // These texts cover a surrogate pair and an escaped slash in data, white space between tokens,
    // a command of -0, an escape inside a member name and a line break after the object.
    const std::vector<std::string> texts = {
        R"({"commandFamily":7,"command":7000,"data":"{\"a\":\"\u041a\ud83d\udc31\/\n\"}"})",
        R"( { "data" : "x" , "command" : -0 , "commandFamily" : 1 } )",
        R"({"comm\u0061ndFamily":8,"command":8016,"data":"True"})",
        "{\"commandFamily\":1,\"command\":1000,\"data\":\"\\u00e9\"}\n",
    };
    for (const std::string& text : texts) {
        const ServerCommandView view = ServerCommandView::FromJson(text);
        // The general parser supplies the expected values, so any difference in decoding between
        // the two readers fails the test.
        const ordered_json reference = ordered_json::parse(text);
        EXPECT_EQ(static_cast<int>(view.commandFamily), reference["commandFamily"].get<int>());
        EXPECT_EQ(view.command, reference["command"].get<int>());
        EXPECT_EQ(view.data, reference["data"].get<std::string>()) << text;
    }
}

}  // namespace protocol
