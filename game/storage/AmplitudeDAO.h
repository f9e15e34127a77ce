#pragma once
// The stored analytics events; currId is this run's session number, under which every event
// of the run is stored.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/storage/AbstractDAO.h"
#include "protocol/AmplitudeEventView.h"

namespace game {

class AmplitudeDAO : public AbstractDAO {
public:
    explicit AmplitudeDAO(std::string TABLE = "'amplitude_events'",
                          std::string idColumnName = "session_id");

    void Insert(const protocol::AmplitudeEventView& view);
    // The rows' SQLite rowids go to readIds, for DeleteRows.
    std::vector<protocol::AmplitudeEventView> GetAmplitudeEventsWhereSessionID(
        int32_t sessionID, std::vector<int64_t>* readIds = nullptr) const;
    // The lowest stored session number above after and at most upTo; none when there is none.
    std::optional<int32_t> GetNextSessionID(int32_t after, int32_t upTo) const;
    // The first event of that type stored under the session, with its rowid.
    std::vector<protocol::AmplitudeEventView> GetFirstEventOfType(
        int32_t sessionID, int32_t eventId, std::vector<int64_t>* readIds) const;
    // Up to limit events of the session in stored order, past the rowid afterRow and without
    // the row skipRow; their rowids go to readIds.
    std::vector<protocol::AmplitudeEventView> GetAmplitudeEventsAfterRow(
        int32_t sessionID, int64_t afterRow, int64_t skipRow, int32_t limit,
        std::vector<int64_t>* readIds) const;

protected:
    // Events carry no id of their own, so rows are told apart by SQLite's rowid.
    std::string RowKeyColumn() const override { return "rowid"; }

private:
    std::vector<protocol::AmplitudeEventView> Read(const std::string& query,
                                                   std::vector<int64_t>* readIds) const;
};

}  // namespace game
