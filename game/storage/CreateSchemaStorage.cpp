/*
 * Holds the statistics database's schema as SQL text, along with the table names that
 * DatabaseRescue goes through when it copies rows.
 */
#include "game/storage/CreateSchemaStorage.h"

namespace game {

// The index must come after its table. Column order matters too: AbstractDAO reads the top id from
// the first column, and DatabaseRescue copies values by position.
const std::array<std::string_view, 5> CreateSchemaStorage::chemas = {
    R"(CREATE TABLE IF NOT EXISTS  "amplitude_events" ( "session_id"    INTEGER,  "id"    INTEGER,      "params"    BLOB     );)",
    R"(CREATE TABLE IF NOT EXISTS  "coloring_session" (    "id"    INTEGER PRIMARY KEY AUTOINCREMENT,    "startColoringTime" TEXT,    "endColoringTime"   TEXT);)",
    R"(CREATE TABLE IF NOT EXISTS  "coloring_visits" (    "id"    INTEGER NOT NULL UNIQUE,    "category"  INTEGER NOT NULL,    "timestamp" TEXT NOT NULL,    "pageName"  TEXT NOT NULL);)",
    R"(CREATE TABLE IF NOT EXISTS  "user_actions" (    "id"    INTEGER PRIMARY KEY AUTOINCREMENT,    "actionId"  INTEGER,    "eventTime" TEXT);)",
    // Each upload reads the events one session at a time.
    R"(CREATE INDEX IF NOT EXISTS "amplitude_events_session_id" ON "amplitude_events" ("session_id");)",
};

// The index is not listed, since it holds no rows to copy.
const std::array<std::string_view, 4> CreateSchemaStorage::tables = {
    "amplitude_events", "coloring_session", "coloring_visits", "user_actions"};

}  // namespace game
