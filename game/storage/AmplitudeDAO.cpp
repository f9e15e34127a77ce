#include "game/storage/AmplitudeDAO.h"

#include <utility>

#include "protocol/JsonHelper.h"

namespace game {

AmplitudeDAO::AmplitudeDAO(std::string TABLE, std::string idColumnName)
    : AbstractDAO(std::move(TABLE), std::move(idColumnName)) {}

void AmplitudeDAO::Insert(const protocol::AmplitudeEventView& view) {
    db::Execute("INSERT INTO " + TABLE + " (session_id, id, params) VALUES(?, ?, ?);",
                {int64_t{currId}, int64_t{view.amplitudeEventId},
                 protocol::JsonHelper::ToJson(view.eventParams)});
}

std::vector<protocol::AmplitudeEventView> AmplitudeDAO::GetAmplitudeEventsWhereSessionID(
    int32_t sessionID, std::vector<int64_t>* readIds) const {
    return ReadRows<protocol::AmplitudeEventView>(
        "SELECT rowid, * FROM " + TABLE + " WHERE session_id = " + std::to_string(sessionID) + "; ",
        readIds, [](const DbRowReader& row) {
            protocol::AmplitudeEventView view;
            view.amplitudeEventId = row.Integer32("id");
            view.eventParams =
                protocol::JsonHelper::ToObject<std::vector<std::string>>(row.BytesAsText("params"))
                    .value_or(std::vector<std::string>{});
            return view;
        });
}

}  // namespace game
