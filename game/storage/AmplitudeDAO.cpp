/*
 * Stores analytics events grouped by run and reads them back one session at a time. The base
 * constructor sets currId to the highest stored session plus one, and Insert leaves it unchanged,
 * so the events of a run share a number. GetNextSessionID steps through the stored sessions, and
 * the event reads return rowids that DeleteRows accepts.
 */
#include "game/storage/AmplitudeDAO.h"

#include <exception>
#include <utility>

#include "protocol/JsonHelper.h"

namespace game {

AmplitudeDAO::AmplitudeDAO(std::string TABLE, std::string idColumnName)
    : AbstractDAO(std::move(TABLE), std::move(idColumnName)) {}

// The values are taken when the insert is posted, so a later change of currId does not move the
// event to another session.
void AmplitudeDAO::Insert(const protocol::AmplitudeEventView& view) {
    db::ExecuteLater("INSERT INTO " + TABLE + " (session_id, id, params) VALUES(?, ?, ?);",
                     {int64_t{currId}, int64_t{view.amplitudeEventId},
                      protocol::JsonHelper::ToJson(view.eventParams)});
}

std::vector<protocol::AmplitudeEventView> AmplitudeDAO::GetAmplitudeEventsWhereSessionID(
    int32_t sessionID, std::vector<int64_t>* readIds) const {
    return Read(
        "SELECT rowid, * FROM " + TABLE + " WHERE session_id = " + std::to_string(sessionID) + "; ",
        readIds);
}

// With sessions 2, 5 and 8 stored and upTo 7, after 2 gives 5 and after 5 gives none.
std::optional<int32_t> AmplitudeDAO::GetNextSessionID(int32_t after, int32_t upTo) const {
    const std::optional<std::string> next = db::ExecuteQueryWithAnswer(
        "SELECT MIN(session_id) FROM " + TABLE + " WHERE session_id > " + std::to_string(after) +
        " AND session_id <= " + std::to_string(upTo) + ";");
    if (!next || next->empty()) {
        return std::nullopt;
    }
    try {
        return static_cast<int32_t>(std::stoll(*next));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::vector<protocol::AmplitudeEventView> AmplitudeDAO::GetFirstEventOfType(
    int32_t sessionID, int32_t eventId, std::vector<int64_t>* readIds) const {
    return Read("SELECT rowid, * FROM " + TABLE +
                    " WHERE session_id = " + std::to_string(sessionID) +
                    " AND id = " + std::to_string(eventId) + " ORDER BY rowid LIMIT 1;",
                readIds);
}

// Continuing from a rowid rather than an offset keeps the place when earlier rows are deleted
// between reads. With rowids 3, 5, 6 and 9, afterRow 3, skipRow 5 and limit 2 give 6 and 9.
std::vector<protocol::AmplitudeEventView> AmplitudeDAO::GetAmplitudeEventsAfterRow(
    int32_t sessionID, int64_t afterRow, int64_t skipRow, int32_t limit,
    std::vector<int64_t>* readIds) const {
    return Read("SELECT rowid, * FROM " + TABLE +
                    " WHERE session_id = " + std::to_string(sessionID) + " AND rowid > " +
                    std::to_string(afterRow) + " AND rowid <> " + std::to_string(skipRow) +
                    " ORDER BY rowid LIMIT " + std::to_string(limit) + ";",
                readIds);
}

std::vector<protocol::AmplitudeEventView> AmplitudeDAO::Read(const std::string& query,
                                                             std::vector<int64_t>* readIds) const {
    // The queries name rowid because SELECT * leaves it out, and ReadRows looks the key up by that
    // name.
    return ReadRows<protocol::AmplitudeEventView>(query, readIds, [](const DbRowReader& row) {
        protocol::AmplitudeEventView view;
        view.amplitudeEventId = row.Integer32("id");
        // Parameters that yield no list become an empty one, so the event is still returned and
        // its row can be deleted.
        view.eventParams =
            protocol::JsonHelper::ToObject<std::vector<std::string>>(row.BytesAsText("params"))
                .value_or(std::vector<std::string>{});
        return view;
    });
}

}  // namespace game
