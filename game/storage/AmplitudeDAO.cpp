#include "game/storage/AmplitudeDAO.h"

#include <utility>

#include "protocol/JsonHelper.h"

AmplitudeDAO::AmplitudeDAO(std::string TABLE, std::string idColumnName)
    : AbstractDAO(std::move(TABLE), std::move(idColumnName)) {}

void AmplitudeDAO::Insert(const AmplitudeEventView& view) {
    db::Execute(
        "INSERT INTO " + TABLE + " (session_id, id, params) VALUES(?, ?, ?);",
        {int64_t{currId}, int64_t{view.amplitudeEventId}, JsonHelper::ToJson(view.eventParams)});
}

std::vector<AmplitudeEventView> AmplitudeDAO::GetAmplitudeEventsWhereSessionID(
    int32_t sessionID, std::vector<int64_t>* readIds) const {
    return ReadRows<AmplitudeEventView>(
        "SELECT rowid, * FROM " + TABLE + " WHERE session_id = " + std::to_string(sessionID) + "; ",
        readIds, [](const DbRowReader& row) {
            AmplitudeEventView view;
            view.amplitudeEventId = row.Integer32("id");
            view.eventParams =
                JsonHelper::ToObject<std::vector<std::string>>(row.BytesAsText("params"))
                    .value_or(std::vector<std::string>{});
            return view;
        });
}
