/*
 * Sends one message of each record kind and compares the envelopes: a common command family, a
 * command for each kind, and the records as a JSON array inside data, even when there is just one.
 * Row ids travel in a separate field beside the data.
 */
#include "game/stats/UsageStatisticsBuffer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/core/Messenger.h"
#include "game/events/ConnectionEvent.h"

namespace game {

namespace {

TEST(UsageStatisticsBufferTest, EveryRecordKindGoesOutAsAnArray) {
    MessengerInternal::Reset();
    std::vector<nlohmann::json> sent;
    // The listener refers to the local vector, so the messenger is reset again before the test
    // returns.
    Messenger<std::string>::AddListener(CONNECTION_EVENT::SEND_MESSAGE, [&](const std::string& t) {
        sent.push_back(nlohmann::json::parse(t));
    });
    UsageStatisticsBuffer::SendPageAttendance({2, 1700000000000, "0_animals"});
    UsageStatisticsBuffer::SendUserStatActions({{19, 5}, {21, 6}}, {12, 14});
    UsageStatisticsBuffer::SendColoringSession({10, -1});
    UsageStatisticsBuffer::SendAmplitudeEvent({21, {"7", "8"}});
    ASSERT_EQ(sent.size(), 4u);
    const std::vector<std::pair<int, std::string>> expected = {
        {9001, R"([{"category":2,"eventTime":1700000000000,"coloringName":"0_animals"}])"},
        {9002, R"([{"actionId":19,"eventTime":5},{"actionId":21,"eventTime":6}])"},
        {9003, R"([{"startColoringTime":10,"endColoringTime":-1}])"},
        {9004, R"([{"amplitudeEventId":21,"eventParams":["7","8"]}])"},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sent[i]["commandFamily"], 9);
        EXPECT_EQ(sent[i]["command"], expected[i].first);
        // The data is compared as text, so the order of the keys and the absence of spaces count
        // too.
        EXPECT_EQ(sent[i]["data"], expected[i].second);
        // Only stored records carry the ids of their rows.
        EXPECT_EQ(sent[i].contains("rows"), i == 1);
    }
    EXPECT_EQ(sent[1]["rows"], nlohmann::json({12, 14}));
    MessengerInternal::Reset();
}

}  // namespace

}  // namespace game
