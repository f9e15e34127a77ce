/*
 * Checks which usage uploads the server accepts, by passing JSON arrays to UsageRecordCheck and
 * comparing the refusal it returns; no refusal means the upload is accepted. Tables of records in
 * the game's shape and of malformed ones are run one record at a time, while separate checks cover
 * the array itself and the cap on its length. The last test compares the server's lists of known
 * ids with the enumerations the game declares, so the two cannot drift apart unnoticed.
 */
#include "server/UsageRecordCheck.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/stats/AmplitudeEventType.h"
#include "game/stats/StatInfoController.h"
#include "game/stats/UserStatAction.h"
#include "server/ServerConfig.h"

namespace server {

namespace {

using protocol::USAGE_COMMAND;
using Json = nlohmann::ordered_json;

// The record is kept as JSON text, so a failing case prints exactly what was checked.
struct RecordCase {
    USAGE_COMMAND command;
    std::string record;
};

// Wraps the record in an array of its own under a cap of 10, so the cap plays no part and a
// refusal names record 0.
std::optional<std::string> RefusalOfOne(USAGE_COMMAND command, const std::string& record) {
    return UsageRecordCheck(10).Refusal(command, Json::array({Json::parse(record)}));
}

// Every number of the game's enumeration is known to the server, and nothing else.
template <class Enum>
void ExpectKnownExactly(bool (*known)(int64_t)) {
    // Collected from the game's own enumeration, so a value added there fails this test until the
    // server knows it too.
    std::set<int64_t> declared;
    for (const protocol::EnumInfo::Value& value : GameEnumInfo(Enum{}).Values()) {
        declared.insert(value.value);
    }
    // Trying whole ranges also catches numbers that fall in gaps of the enumeration, and negative
    // ones. A declared number above 200 would not be tried, so the range must grow with the
    // enumeration.
    for (int64_t id = -5; id <= 200; ++id) {
        EXPECT_EQ(known(id), declared.contains(id)) << id;
    }
}

}  // namespace

TEST(ServerUsageRecordCheckTest, RecordsAsTheGameWritesThemPass) {
    // The second record marks the lower edge of category: -1 passes with an empty name, while -2
    // is refused in the next test.
    const std::vector<RecordCase> written = {
        {USAGE_COMMAND::RECIEVE_NEW_STATISTICS,
         R"({"category":0,"eventTime":1767139200000,"coloringName":"3_animals"})"},
        {USAGE_COMMAND::RECIEVE_NEW_STATISTICS,
         R"({"category":-1,"eventTime":1767139200000,"coloringName":""})"},
        {USAGE_COMMAND::RECEIVE_STAT_ACTIONS, R"({"actionId":40,"eventTime":1767139200000})"},
        {USAGE_COMMAND::USER_COLORING_SESSION,
         R"({"startColoringTime":1767139200000,"endColoringTime":1767139260000})"},
        {USAGE_COMMAND::RECEIVE_AMPLITUDE_STAT_ACTIONS,
         R"({"amplitudeEventId":13,"eventParams":["1767139200000","1767139201000","3_animals"]})"},
        // An event read back from a damaged local row comes without parameters.
        {USAGE_COMMAND::RECEIVE_AMPLITUDE_STAT_ACTIONS,
         R"({"amplitudeEventId":22,"eventParams":[]})"},
    };
    for (const RecordCase& record : written) {
        EXPECT_EQ(RefusalOfOne(record.command, record.record), std::nullopt) << record.record;
    }
    // An upload with no records is accepted, not treated as malformed.
    EXPECT_EQ(UsageRecordCheck(10).Refusal(USAGE_COMMAND::RECEIVE_STAT_ACTIONS, Json::array()),
              std::nullopt);
}

TEST(ServerUsageRecordCheckTest, RecordsTheGameNeverWritesAreRefused) {
    // The cases cover missing fields, an extra field, ids that are not known, and values of the
    // wrong type or range. Among the times, 0 and -1 are refused, as is 99999999999999, which in
    // milliseconds falls in the year 5138, and 5.5 because it is no whole number. Event parameters
    // must be strings, and both nine of them and a single one of 257 characters are too much.
    const std::vector<RecordCase> forged = {
        {USAGE_COMMAND::RECIEVE_NEW_STATISTICS, "{}"},
        {USAGE_COMMAND::RECIEVE_NEW_STATISTICS, R"({"category":0,"eventTime":5})"},
        {USAGE_COMMAND::RECIEVE_NEW_STATISTICS,
         R"({"category":-2,"eventTime":5,"coloringName":""})"},
        {USAGE_COMMAND::RECIEVE_NEW_STATISTICS,
         R"({"category":0,"eventTime":0,"coloringName":""})"},
        {USAGE_COMMAND::RECIEVE_NEW_STATISTICS,
         R"({"category":0,"eventTime":5,"coloringName":"../etc"})"},
        {USAGE_COMMAND::RECIEVE_NEW_STATISTICS,
         R"({"category":0,"eventTime":5,"coloringName":"","extra":1})"},
        {USAGE_COMMAND::RECEIVE_STAT_ACTIONS, "{}"},
        {USAGE_COMMAND::RECEIVE_STAT_ACTIONS, R"({"actionId":0,"eventTime":5})"},
        {USAGE_COMMAND::RECEIVE_STAT_ACTIONS, R"({"actionId":4,"eventTime":5})"},
        {USAGE_COMMAND::RECEIVE_STAT_ACTIONS, R"({"actionId":40,"eventTime":-1})"},
        {USAGE_COMMAND::RECEIVE_STAT_ACTIONS, R"({"actionId":40,"eventTime":99999999999999})"},
        {USAGE_COMMAND::RECEIVE_STAT_ACTIONS, R"({"actionId":40,"eventTime":5.5})"},
        {USAGE_COMMAND::USER_COLORING_SESSION, "{}"},
        {USAGE_COMMAND::USER_COLORING_SESSION, R"({"startColoringTime":5,"endColoringTime":-1})"},
        {USAGE_COMMAND::USER_COLORING_SESSION, R"({"startColoringTime":0,"endColoringTime":6})"},
        {USAGE_COMMAND::RECEIVE_AMPLITUDE_STAT_ACTIONS, "{}"},
        {USAGE_COMMAND::RECEIVE_AMPLITUDE_STAT_ACTIONS,
         R"({"amplitudeEventId":1,"eventParams":[]})"},
        {USAGE_COMMAND::RECEIVE_AMPLITUDE_STAT_ACTIONS,
         R"({"amplitudeEventId":13,"eventParams":["a",7]})"},
        {USAGE_COMMAND::RECEIVE_AMPLITUDE_STAT_ACTIONS,
         R"({"amplitudeEventId":13,"eventParams":["1","2","3","4","5","6","7","8","9"]})"},
        {USAGE_COMMAND::RECEIVE_AMPLITUDE_STAT_ACTIONS,
         R"({"amplitudeEventId":13,"eventParams":[")" + std::string(257, 'x') + R"("]})"},
        // A record of another kind.
        {USAGE_COMMAND::USER_COLORING_SESSION, R"({"actionId":40,"eventTime":5})"},
    };
    // The text is the same for every malformed record: it gives the position, not the field at
    // fault.
    for (const RecordCase& record : forged) {
        EXPECT_EQ(RefusalOfOne(record.command, record.record),
                  "record 0 is not one the game writes")
            << record.record;
    }
    const UsageRecordCheck check(10);
    // JSON null parses without error but is no array, which gets a refusal of its own.
    EXPECT_EQ(check.Refusal(USAGE_COMMAND::RECEIVE_STAT_ACTIONS, Json::parse("null")),
              "not an array of records");
    // Positions count from 0. The first record is valid, so the refusal names 1, which shows that
    // checking goes on past a good record.
    EXPECT_EQ(check.Refusal(USAGE_COMMAND::RECEIVE_STAT_ACTIONS,
                            Json::parse(R"([{"actionId":40,"eventTime":5},null])")),
              "record 1 is not one the game writes");
}

TEST(ServerUsageRecordCheckTest, AMessageOverTheCapIsRefusedWhole) {
    // An eventTime of 5 is valid here, so the action records refused above with that time fail for
    // another reason.
    const Json action = Json::parse(R"({"actionId":40,"eventTime":5})");
    // With a cap of 3, three records pass and a fourth gets the whole message refused. Each record
    // is valid by itself, so only the count can be the cause.
    const UsageRecordCheck check(3);
    EXPECT_EQ(
        check.Refusal(USAGE_COMMAND::RECEIVE_STAT_ACTIONS, Json::array({action, action, action})),
        std::nullopt);
    EXPECT_EQ(check.Refusal(USAGE_COMMAND::RECEIVE_STAT_ACTIONS,
                            Json::array({action, action, action, action})),
              "more than 3 records");
    // The game's uploads come in batches; the default must leave them plenty of room.
    EXPECT_GE(ServerConfig{}.maxUsageRecords,
              static_cast<size_t>(5 * game::StatInfoController::kBatchSize));
}

TEST(ServerUsageRecordCheckTest, KnowsExactlyTheActionsAndEventsTheGameReports) {
    // Each enumeration must be paired with the predicate for its own ids; both predicates have the
    // same signature, so the compiler would not notice a swap.
    ExpectKnownExactly<game::USER_STAT_ACTION>(&UsageRecordCheck::IsUserAction);
    ExpectKnownExactly<game::AMPLITUDE_EVENT_TYPE>(&UsageRecordCheck::IsAnalyticsEvent);
}

}  // namespace server
