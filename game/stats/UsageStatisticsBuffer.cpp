/*
 * Sends each kind of statistics record as its own command of one family. The methods for a single
 * record wrap it in a list of one and call the list method, so both forms use the same command.
 * StatInfoController uses the single form for live records and for a stored session start, and the
 * list form for the other stored rows.
 */
#include "game/stats/UsageStatisticsBuffer.h"

#include "game/net/BufferExtension.h"

void UsageStatisticsBuffer::SendPageAttendance(const PageAttendanceModel& attendance) {
    SendPagesStatistic({attendance});
}

// The list is passed on even when empty; the upload routines skip empty batches before calling.
void UsageStatisticsBuffer::SendPagesStatistic(const std::vector<PageAttendanceModel>& statInfo) {
    BufferExtension::Send(commandF, USAGE_COMMAND::RECIEVE_NEW_STATISTICS, statInfo);
}

void UsageStatisticsBuffer::SendUserStatAction(const UserStatActionModel& action) {
    SendUserStatActions({action});
}

void UsageStatisticsBuffer::SendUserStatActions(
    const std::vector<UserStatActionModel>& userStatActions) {
    BufferExtension::Send(commandF, USAGE_COMMAND::RECEIVE_STAT_ACTIONS, userStatActions);
}

void UsageStatisticsBuffer::SendColoringSession(const UserColoringSessionModel& model) {
    SendColoringSessions({model});
}

void UsageStatisticsBuffer::SendColoringSessions(
    const std::vector<UserColoringSessionModel>& list) {
    BufferExtension::Send(commandF, USAGE_COMMAND::USER_COLORING_SESSION, list);
}

void UsageStatisticsBuffer::SendAmplitudeEvent(const AmplitudeEventView& view) {
    SendAmplitudeEvents({view});
}

void UsageStatisticsBuffer::SendAmplitudeEvents(const std::vector<AmplitudeEventView>& views) {
    BufferExtension::Send(commandF, USAGE_COMMAND::RECEIVE_AMPLITUDE_STAT_ACTIONS, views);
}
