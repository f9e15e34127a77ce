#pragma once
// The stored analytics events; currId is this run's session number, under which every event
// of the run is stored.

#include <cstdint>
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

protected:
    // Events carry no id of their own, so rows are told apart by SQLite's rowid.
    std::string RowKeyColumn() const override { return "rowid"; }
};

}  // namespace game
