/*
 * Sends usage records to the server as commands of the USAGE family, with one command value for
 * each kind of record. The single-record methods wrap their record in a one-element list and go
 * through the batch methods, so live and stored records share one path into
 * BufferExtension::SendRows. An empty rows list marks records that have no stored copy.
 */
#include "game/stats/UsageStatisticsBuffer.h"

#include "game/net/BufferExtension.h"

namespace game {

void UsageStatisticsBuffer::SendPageAttendance(const protocol::PageAttendanceModel& attendance) {
    SendPagesStatistic({attendance}, {});
}

void UsageStatisticsBuffer::SendPagesStatistic(
    const std::vector<protocol::PageAttendanceModel>& statInfo, const std::vector<int64_t>& rows) {
    BufferExtension::SendRows(commandF, protocol::USAGE_COMMAND::RECIEVE_NEW_STATISTICS, statInfo,
                              rows);
}

void UsageStatisticsBuffer::SendUserStatAction(const protocol::UserStatActionModel& action) {
    SendUserStatActions({action}, {});
}

// The ids in rows belong to the records in userStatActions, so both lists should come from the
// same read.
void UsageStatisticsBuffer::SendUserStatActions(
    const std::vector<protocol::UserStatActionModel>& userStatActions,
    const std::vector<int64_t>& rows) {
    BufferExtension::SendRows(commandF, protocol::USAGE_COMMAND::RECEIVE_STAT_ACTIONS,
                              userStatActions, rows);
}

void UsageStatisticsBuffer::SendColoringSession(const protocol::UserColoringSessionModel& model) {
    SendColoringSessions({model}, {});
}

void UsageStatisticsBuffer::SendColoringSessions(
    const std::vector<protocol::UserColoringSessionModel>& list, const std::vector<int64_t>& rows) {
    BufferExtension::SendRows(commandF, protocol::USAGE_COMMAND::USER_COLORING_SESSION, list, rows);
}

void UsageStatisticsBuffer::SendAmplitudeEvent(const protocol::AmplitudeEventView& view) {
    SendAmplitudeEvents({view}, {});
}

// For events read through AmplitudeDAO, rows holds SQLite rowids; the id column there is the event
// type and repeats.
void UsageStatisticsBuffer::SendAmplitudeEvents(
    const std::vector<protocol::AmplitudeEventView>& views, const std::vector<int64_t>& rows) {
    BufferExtension::SendRows(commandF, protocol::USAGE_COMMAND::RECEIVE_AMPLITUDE_STAT_ACTIONS,
                              views, rows);
}

}  // namespace game
