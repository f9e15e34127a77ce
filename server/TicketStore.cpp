/*
 * Keeps support tickets and their messages in an SQLite database, for the device that owns them
 * and for the team. Methods called from outside lock mutex_ for their whole run, while StatusOf,
 * Messages, AddMessage and SetStatus touch db_ without locking and rely on the caller's lock. A
 * change first checks the ticket's state and then writes; where it takes several statements, they
 * share a transaction. A message from the device moves the ticket to kWaiting, one from the team
 * to kAnswered, and a closed ticket takes no more messages. Results come back empty or false on
 * refusal and failure, with the reason in error.
 */
#include "server/TicketStore.h"

#include <sqlite3.h>

#include <ctime>

#include "server/SqliteStatement.h"
#include "server/SqliteTransaction.h"

namespace server {

namespace {

// Run at every Open, so it must stay repeatable. IF NOT EXISTS leaves existing tables as they are:
// a column added here would not reach a database that already has the table. The ids are SQLite's
// row ids, which Create depends on to learn the new ticket's id. The second index holds a ticket's
// messages in id order, the order Messages asks for.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS tickets (id INTEGER PRIMARY KEY, device TEXT NOT NULL, "
    "topic TEXT NOT NULL, status INTEGER NOT NULL, createdMs INTEGER NOT NULL, "
    "updatedMs INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS tickets_device ON tickets (device, status);"
    "CREATE TABLE IF NOT EXISTS ticket_messages (id INTEGER PRIMARY KEY, "
    "ticket INTEGER NOT NULL, fromTeam INTEGER NOT NULL, text TEXT NOT NULL, "
    "sentMs INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS ticket_messages_ticket ON ticket_messages (ticket, id);";

// How long SQLite retries when another connection holds the database lock. The waiting call keeps
// mutex_, so other calls on this store wait along with it.
constexpr int kBusyTimeoutMs = 2000;

using Row = sqlite3_stmt*;

bool Done(int rc) {
    return rc == SQLITE_DONE;
}

// "my" is the parent's side of the conversation, whoever reads it.
protocol::ComplaintMessageView MessageOf(Row row) {
    // Reads by position: text, sentMs, fromTeam, in the order Messages selects them.
    return {SqliteStatement::Text(row, 0), TicketStore::TimeText(sqlite3_column_int64(row, 1)),
            sqlite3_column_int(row, 2) == 0};
}

// TeamTicketOf reads these columns by position, so a change of order must be made in both. The
// closing space lets a WHERE clause be appended.
constexpr const char* kTeamColumns =
    "SELECT id, device, topic, status, createdMs, updatedMs FROM tickets ";

// Fills only what the tickets table holds; messages and last are left to the caller.
TeamTicket TeamTicketOf(Row row) {
    TeamTicket ticket;
    ticket.id = sqlite3_column_int64(row, 0);
    ticket.device = SqliteStatement::Text(row, 1);
    ticket.topic = SqliteStatement::Text(row, 2);
    ticket.status = sqlite3_column_int(row, 3);
    ticket.created = TicketStore::TimeText(sqlite3_column_int64(row, 4));
    ticket.updated = TicketStore::TimeText(sqlite3_column_int64(row, 5));
    return ticket;
}

}  // namespace

TicketStore::~TicketStore() {
    Close();
}

bool TicketStore::Open(const std::string& path, std::string& error) {
    std::lock_guard lock(mutex_);
    // Opening again drops the former connection first. If the new one then fails, the store is
    // left with none.
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails. It carries the reason, so
        // the text is taken before the close, and it must still be closed. Only when memory ran
        // out is it null, and closing null does nothing.
        error = db ? SqliteStatement::Reason(db, "cannot open the support database " + path)
                   : "cannot open the support database " + path + ": out of memory";
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = SqliteStatement::Reason(db, "cannot prepare the support database " + path);
        sqlite3_close(db);
        return false;
    }
    // Taken over only once the schema is in place, so db_ never refers to a half-prepared
    // database.
    db_ = db;
    return true;
}

void TicketStore::Close() {
    std::lock_guard lock(mutex_);
    // Closing null does nothing, so Close may be called twice or before Open.
    sqlite3_close(db_);
    db_ = nullptr;
}

std::string TicketStore::TimeText(int64_t unixMs) {
    // Whole seconds only: 1999 ms becomes second 1. The text is 20 characters for a four-digit
    // year, well within the buffer.
    const std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::optional<protocol::BugReportView> TicketStore::BugReport(const std::string& device,
                                                              size_t maxOpen,
                                                              std::string& error) const {
    std::lock_guard lock(mutex_);
    SqliteStatement select(db_,
                           "SELECT id, topic, status, createdMs FROM tickets WHERE device = ?1 "
                           "ORDER BY id DESC");
    if (!select.prepared() || !SqliteStatement::BindText(select.handle(), 1, device)) {
        error = SqliteStatement::Reason(db_, "cannot read the support requests");
        return std::nullopt;
    }
    protocol::BugReportView report;
    int rc = SQLITE_ROW;
    // Any result but a row ends the loop; the check after it tells the real end from a failure, so
    // a list cut short is not returned as complete. Newest requests come first in both lists.
    while ((rc = sqlite3_step(select.handle())) == SQLITE_ROW) {
        protocol::ComplaintView complaint;
        complaint.compId = static_cast<int32_t>(sqlite3_column_int64(select.handle(), 0));
        complaint.topic = SqliteStatement::Text(select.handle(), 1);
        complaint.status = sqlite3_column_int(select.handle(), 2);
        complaint.time = TimeText(sqlite3_column_int64(select.handle(), 3));
        (complaint.status == kClosed ? report.closedComplaints : report.openedComplaints)
            .push_back(std::move(complaint));
    }
    if (!Done(rc)) {
        error = SqliteStatement::Reason(db_, "cannot read the support requests");
        return std::nullopt;
    }
    // The same limit Create enforces, so the game can know beforehand: with maxOpen 3, two open
    // requests give true and three give false. Create counts with the literal 2 where the sorting
    // above uses kClosed; if the two differed, this answer and Create's would part.
    report.canCreateComplaint = report.openedComplaints.size() < maxOpen;
    return report;
}

// Gives the status only if the ticket belongs to the device. An empty device matches every ticket,
// which is how the team's calls use it; calls on behalf of a device must therefore turn an empty
// one away first.
std::optional<int32_t> TicketStore::StatusOf(const std::string& device, int64_t id) const {
    SqliteStatement select(db_,
                           "SELECT status FROM tickets WHERE id = ?1 AND (?2 = '' OR device = ?2)");
    if (!select.prepared() || !SqliteStatement::BindInt(select.handle(), 1, id) ||
        !SqliteStatement::BindText(select.handle(), 2, device) ||
        sqlite3_step(select.handle()) != SQLITE_ROW) {
        return std::nullopt;
    }
    return sqlite3_column_int(select.handle(), 0);
}

// Id order is the order of storing, so the last element is the latest message, which Tickets and
// Ticket depend on.
std::vector<protocol::ComplaintMessageView> TicketStore::Messages(int64_t id) const {
    std::vector<protocol::ComplaintMessageView> messages;
    SqliteStatement select(db_,
                           "SELECT text, sentMs, fromTeam FROM ticket_messages WHERE ticket = ?1 "
                           "ORDER BY id");
    if (!select.prepared() || !SqliteStatement::BindInt(select.handle(), 1, id)) {
        return messages;
    }
    while (sqlite3_step(select.handle()) == SQLITE_ROW) {
        messages.push_back(MessageOf(select.handle()));
    }
    return messages;
}

std::optional<protocol::ComplaintDetailView> TicketStore::Detail(const std::string& device,
                                                                 int64_t id,
                                                                 std::string& error) const {
    std::lock_guard lock(mutex_);
    // A ticket of another device is treated like a missing one. The cleared error marks this as a
    // refusal and not a failure of the database.
    if (device.empty() || !StatusOf(device, id)) {
        error.clear();
        return std::nullopt;
    }
    return protocol::ComplaintDetailView{Messages(id)};
}

bool TicketStore::Create(const std::string& device, const std::string& topic,
                         const std::string& text, int64_t nowMs, size_t maxOpen,
                         std::string& error) {
    // The lock spans count and insert, so two calls on this store can't both take a device's last
    // free place.
    std::lock_guard lock(mutex_);
    // Ticket, first message and status belong together. A return before Commit leaves them
    // uncommitted, so a ticket without its message isn't stored.
    SqliteTransaction transaction(db_);
    if (!transaction.begun()) {
        error = SqliteStatement::Reason(db_, "cannot begin storing the request");
        return false;
    }
    SqliteStatement count(db_, "SELECT COUNT(*) FROM tickets WHERE device = ?1 AND status != 2");
    if (!count.prepared() || !SqliteStatement::BindText(count.handle(), 1, device) ||
        sqlite3_step(count.handle()) != SQLITE_ROW) {
        error = SqliteStatement::Reason(db_, "cannot count the open requests");
        return false;
    }
    // With maxOpen 3, a device with two open requests may add one and a device with three is
    // refused; a limit of 0 refuses every request. Closed requests don't count.
    if (static_cast<size_t>(sqlite3_column_int64(count.handle(), 0)) >= maxOpen) {
        error = "the device has " + std::to_string(maxOpen) + " open requests already";
        return false;
    }
    SqliteStatement insert(db_,
                           "INSERT INTO tickets (device, topic, status, createdMs, updatedMs) "
                           "VALUES (?1, ?2, 0, ?3, ?3)");
    if (!insert.prepared() || !SqliteStatement::BindText(insert.handle(), 1, device) ||
        !SqliteStatement::BindText(insert.handle(), 2, topic) ||
        !SqliteStatement::BindInt(insert.handle(), 3, nowMs) ||
        !Done(sqlite3_step(insert.handle()))) {
        error = SqliteStatement::Reason(db_, "cannot store the request");
        return false;
    }
    // Must be read before AddMessage, whose own insert on this connection would replace the value
    // with the message's id.
    const int64_t id = sqlite3_last_insert_rowid(db_);
    // Also sets the status to kWaiting, overriding the 0 inserted above before anything is
    // committed.
    if (!AddMessage(id, false, text, nowMs, kWaiting, error)) {
        return false;
    }
    if (!transaction.Commit()) {
        error = SqliteStatement::Reason(db_, "cannot commit the request");
        return false;
    }
    return true;
}

// Stores the message and moves the ticket to the given status, with the same time for both. These
// are two statements, so the caller must have a transaction open, or a failure of the second would
// leave the message without its status. The returned view is built from the arguments and not read
// back.
std::optional<protocol::ComplaintMessageView> TicketStore::AddMessage(int64_t id, bool fromTeam,
                                                                      const std::string& text,
                                                                      int64_t nowMs, int32_t status,
                                                                      std::string& error) {
    SqliteStatement insert(db_,
                           "INSERT INTO ticket_messages (ticket, fromTeam, text, sentMs) "
                           "VALUES (?1, ?2, ?3, ?4)");
    if (!insert.prepared() || !SqliteStatement::BindInt(insert.handle(), 1, id) ||
        !SqliteStatement::BindInt(insert.handle(), 2, fromTeam ? 1 : 0) ||
        !SqliteStatement::BindText(insert.handle(), 3, text) ||
        !SqliteStatement::BindInt(insert.handle(), 4, nowMs) ||
        !Done(sqlite3_step(insert.handle()))) {
        error = SqliteStatement::Reason(db_, "cannot store the message");
        return std::nullopt;
    }
    if (!SetStatus(id, status, nowMs, error)) {
        return std::nullopt;
    }
    return protocol::ComplaintMessageView{text, TimeText(nowMs), !fromTeam};
}

// An update that matches no row also ends in SQLITE_DONE and so returns true. Callers must know
// that the ticket exists, from StatusOf or from having just inserted it.
bool TicketStore::SetStatus(int64_t id, int32_t status, int64_t nowMs, std::string& error) {
    SqliteStatement update(db_, "UPDATE tickets SET status = ?2, updatedMs = ?3 WHERE id = ?1");
    if (!update.prepared() || !SqliteStatement::BindInt(update.handle(), 1, id) ||
        !SqliteStatement::BindInt(update.handle(), 2, status) ||
        !SqliteStatement::BindInt(update.handle(), 3, nowMs) ||
        !Done(sqlite3_step(update.handle()))) {
        error = SqliteStatement::Reason(db_, "cannot change the request");
        return false;
    }
    return true;
}

std::optional<protocol::ComplaintMessageView> TicketStore::Answer(const std::string& device,
                                                                  int64_t id,
                                                                  const std::string& text,
                                                                  int64_t nowMs,
                                                                  std::string& error) {
    std::lock_guard lock(mutex_);
    // The test for an empty device has to come before StatusOf, whose query would match any ticket
    // for it. The lock is held from here to the commit, so no other call on this store can close
    // the ticket in between.
    const std::optional<int32_t> status = device.empty() ? std::nullopt : StatusOf(device, id);
    if (!status || *status == kClosed) {
        error = status ? "the request is closed" : "no such request";
        return std::nullopt;
    }
    SqliteTransaction transaction(db_);
    auto message =
        transaction.begun() ? AddMessage(id, false, text, nowMs, kWaiting, error) : std::nullopt;
    if (!message || !transaction.Commit()) {
        // AddMessage has already given its own reason, which is kept; a failed begin or commit
        // gives none, so it is asked of the connection here.
        error = error.empty() ? SqliteStatement::Reason(db_, "cannot store the answer") : error;
        return std::nullopt;
    }
    return message;
}

bool TicketStore::CloseTicket(const std::string& device, int64_t id, int64_t nowMs,
                              std::string& error) {
    std::lock_guard lock(mutex_);
    const std::optional<int32_t> status = device.empty() ? std::nullopt : StatusOf(device, id);
    // Closing twice is refused, so a repeat doesn't move updatedMs, the time the team's list is
    // sorted by.
    if (!status || *status == kClosed) {
        error = status ? "the request is closed already" : "no such request";
        return false;
    }
    // A single statement is atomic in SQLite by itself, so no transaction is opened.
    return SetStatus(id, kClosed, nowMs, error);
}

bool TicketStore::DeleteClosed(const std::string& device, int64_t id, std::string& error) {
    std::lock_guard lock(mutex_);
    const std::optional<int32_t> status = device.empty() ? std::nullopt : StatusOf(device, id);
    // An open request must be closed first; the message tells this case from a missing ticket.
    if (!status || *status != kClosed) {
        error = status ? "only a closed request is deleted" : "no such request";
        return false;
    }
    // Both deletes must succeed together. SQLite may give the id of a deleted last row to the next
    // ticket, so messages left behind could turn up in a stranger's conversation.
    SqliteTransaction transaction(db_);
    SqliteStatement messages(db_, "DELETE FROM ticket_messages WHERE ticket = ?1");
    SqliteStatement ticket(db_, "DELETE FROM tickets WHERE id = ?1");
    // Evaluated left to right and stopped at the first failure: nothing is deleted unless the
    // transaction began and both statements are ready, and Commit is reached only after both
    // deletes are done.
    const bool deleted = transaction.begun() && messages.prepared() && ticket.prepared() &&
                         SqliteStatement::BindInt(messages.handle(), 1, id) &&
                         SqliteStatement::BindInt(ticket.handle(), 1, id) &&
                         Done(sqlite3_step(messages.handle())) &&
                         Done(sqlite3_step(ticket.handle())) && transaction.Commit();
    if (!deleted) {
        error = SqliteStatement::Reason(db_, "cannot delete the request");
    }
    return deleted;
}

std::optional<std::vector<TeamTicket>> TicketStore::Tickets(std::optional<bool> open,
                                                            std::string& error) const {
    std::lock_guard lock(mutex_);
    // One statement serves all three filters through ?1: -1 takes every ticket, 1 those not
    // closed, 0 the closed ones. The latest change comes first, and of two changed in the same
    // millisecond the one with the higher id.
    const std::string sql = std::string(kTeamColumns) +
                            "WHERE ?1 = -1 OR (?1 = 1 AND status != 2) OR (?1 = 0 AND status = 2) "
                            "ORDER BY updatedMs DESC, id DESC";
    SqliteStatement select(db_, sql.c_str());
    // A set filter converts from bool to 1 or 0.
    if (!select.prepared() || !SqliteStatement::BindInt(select.handle(), 1, open ? *open : -1)) {
        error = SqliteStatement::Reason(db_, "cannot read the support requests");
        return std::nullopt;
    }
    std::vector<TeamTicket> tickets;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(select.handle())) == SQLITE_ROW) {
        TeamTicket ticket = TeamTicketOf(select.handle());
        // Runs a second query per ticket while the outer one is still open, which SQLite allows on
        // one connection. The conversation is read only for its last message; ticket.messages
        // stays empty in the list.
        std::vector<protocol::ComplaintMessageView> messages = Messages(ticket.id);
        if (!messages.empty()) {
            ticket.last = messages.back();
        }
        tickets.push_back(std::move(ticket));
    }
    if (!Done(rc)) {
        error = SqliteStatement::Reason(db_, "cannot read the support requests");
        return std::nullopt;
    }
    return tickets;
}

std::optional<TeamTicket> TicketStore::Ticket(int64_t id, std::string& error) const {
    std::lock_guard lock(mutex_);
    const std::string sql = std::string(kTeamColumns) + "WHERE id = ?1";
    SqliteStatement select(db_, sql.c_str());
    if (!select.prepared() || !SqliteStatement::BindInt(select.handle(), 1, id)) {
        error = SqliteStatement::Reason(db_, "cannot read the support request");
        return std::nullopt;
    }
    const int rc = sqlite3_step(select.handle());
    if (rc != SQLITE_ROW) {
        // No such ticket leaves the error empty, a failed read fills it. SupportRoutes builds its
        // 404 and 500 on this difference.
        error = Done(rc) ? std::string() : SqliteStatement::Reason(db_, "cannot read the request");
        return std::nullopt;
    }
    TeamTicket ticket = TeamTicketOf(select.handle());
    ticket.messages = Messages(id);
    // back() on an empty list would be undefined, so last stays unset for a ticket without
    // messages.
    if (!ticket.messages.empty()) {
        ticket.last = ticket.messages.back();
    }
    return ticket;
}

std::optional<protocol::ComplaintMessageView> TicketStore::TeamAnswer(int64_t id,
                                                                      const std::string& text,
                                                                      int64_t nowMs,
                                                                      std::string& error) {
    std::lock_guard lock(mutex_);
    // The team has no device of its own, so the ticket is looked up by id alone.
    const std::optional<int32_t> status = StatusOf("", id);
    if (!status || *status == kClosed) {
        error = status ? "the request is closed" : "no such request";
        return std::nullopt;
    }
    SqliteTransaction transaction(db_);
    // kAnswered marks that the team spoke last; the device's next message sets kWaiting again.
    auto message =
        transaction.begun() ? AddMessage(id, true, text, nowMs, kAnswered, error) : std::nullopt;
    if (!message || !transaction.Commit()) {
        error = error.empty() ? SqliteStatement::Reason(db_, "cannot store the answer") : error;
        return std::nullopt;
    }
    return message;
}

bool TicketStore::TeamClose(int64_t id, int64_t nowMs, std::string& error) {
    std::lock_guard lock(mutex_);
    // Looked up by id alone, as in TeamAnswer; otherwise the rules are those of CloseTicket,
    // including the refusal of a second close.
    const std::optional<int32_t> status = StatusOf("", id);
    if (!status || *status == kClosed) {
        error = status ? "the request is closed already" : "no such request";
        return false;
    }
    return SetStatus(id, kClosed, nowMs, error);
}

}  // namespace server
