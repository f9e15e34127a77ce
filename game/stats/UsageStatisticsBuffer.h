#pragma once
// The USAGE family: statistics records sent to the server, always as a JSON array. The family
// has no incoming commands, so it is never registered for receiving.

#include <vector>

#include "protocol/AmplitudeEventView.h"
#include "protocol/CommandEnums.h"
#include "protocol/PageAttendanceModel.h"
#include "protocol/UserColoringSessionModel.h"
#include "protocol/UserStatActionModel.h"

class UsageStatisticsBuffer {
public:
    static constexpr COMMAND_FAMILY commandF = COMMAND_FAMILY::USAGE;

    static void SendPageAttendance(const PageAttendanceModel& attendance);
    static void SendPagesStatistic(const std::vector<PageAttendanceModel>& statInfo);
    static void SendUserStatAction(const UserStatActionModel& action);
    static void SendUserStatActions(const std::vector<UserStatActionModel>& userStatActions);
    static void SendColoringSession(const UserColoringSessionModel& model);
    static void SendColoringSessions(const std::vector<UserColoringSessionModel>& list);
    static void SendAmplitudeEvent(const AmplitudeEventView& view);
    static void SendAmplitudeEvents(const std::vector<AmplitudeEventView>& views);
};
