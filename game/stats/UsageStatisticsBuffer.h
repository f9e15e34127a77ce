#pragma once
// The USAGE family: statistics records sent to the server, always as a JSON array. The server's
// answers to them arrive through UsageReceiptBuffer.

#include <cstdint>
#include <vector>

#include "protocol/AmplitudeEventView.h"
#include "protocol/CommandEnums.h"
#include "protocol/PageAttendanceModel.h"
#include "protocol/UserColoringSessionModel.h"
#include "protocol/UserStatActionModel.h"

namespace game {

class UsageStatisticsBuffer {
public:
    static constexpr protocol::COMMAND_FAMILY commandF = protocol::COMMAND_FAMILY::USAGE;

    static void SendPageAttendance(const protocol::PageAttendanceModel& attendance);
    // The batches carry the ids of their stored rows; empty for records sent as they happen.
    static void SendPagesStatistic(const std::vector<protocol::PageAttendanceModel>& statInfo,
                                   const std::vector<int64_t>& rows);
    static void SendUserStatAction(const protocol::UserStatActionModel& action);
    static void SendUserStatActions(
        const std::vector<protocol::UserStatActionModel>& userStatActions,
        const std::vector<int64_t>& rows);
    static void SendColoringSession(const protocol::UserColoringSessionModel& model);
    static void SendColoringSessions(const std::vector<protocol::UserColoringSessionModel>& list,
                                     const std::vector<int64_t>& rows);
    static void SendAmplitudeEvent(const protocol::AmplitudeEventView& view);
    static void SendAmplitudeEvents(const std::vector<protocol::AmplitudeEventView>& views,
                                    const std::vector<int64_t>& rows);
};

}  // namespace game
