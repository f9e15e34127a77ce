#pragma once
// The server's record of the usage statistics clients send: one SQLite table per kind of record,
// each row with the device that sent it and when it arrived. The network threads share one
// connection, so every call takes the store's lock.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "protocol/AmplitudeEventView.h"
#include "protocol/PageAttendanceModel.h"
#include "protocol/UserColoringSessionModel.h"
#include "protocol/UserStatActionModel.h"

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// Rows kept of each kind.
struct StatsCounts {
    int64_t pageVisits = 0;
    int64_t userActions = 0;
    int64_t coloringSessions = 0;
    int64_t analyticsEvents = 0;
};

class StatsStore {
public:
    // The path that keeps the database in memory, gone when the store closes.
    static constexpr const char* kInMemory = ":memory:";

    StatsStore() = default;
    // Closes.
    ~StatsStore();
    StatsStore(const StatsStore&) = delete;
    StatsStore& operator=(const StatsStore&) = delete;

    // Opens the database at path, creating the file and its tables when missing; an open store
    // is closed first. False with the reason otherwise.
    [[nodiscard]] bool Open(const std::string& path, std::string& error);
    // Idempotent.
    void Close();
    bool isOpen() const;

    // Each stores all the records in one transaction, or none of them; false with the reason.
    // With rows, the sender's ids of the records' rows in its own database, a record already
    // stored from the same device under the same row and with the same content is not stored
    // again: the game sends a batch again when the answer to it was lost with the link.
    [[nodiscard]] bool AddPageVisits(const std::vector<protocol::PageAttendanceModel>& visits,
                                     const std::string& device, int64_t receivedMs,
                                     std::string& error, const std::vector<int64_t>& rows = {});
    [[nodiscard]] bool AddUserActions(const std::vector<protocol::UserStatActionModel>& actions,
                                      const std::string& device, int64_t receivedMs,
                                      std::string& error, const std::vector<int64_t>& rows = {});
    [[nodiscard]] bool AddColoringSessions(
        const std::vector<protocol::UserColoringSessionModel>& sessions, const std::string& device,
        int64_t receivedMs, std::string& error, const std::vector<int64_t>& rows = {});
    [[nodiscard]] bool AddAnalyticsEvents(const std::vector<protocol::AmplitudeEventView>& events,
                                          const std::string& device, int64_t receivedMs,
                                          std::string& error,
                                          const std::vector<int64_t>& rows = {});

    // None with the reason when the database cannot be read.
    [[nodiscard]] std::optional<StatsCounts> Counts(std::string& error) const;

private:
    // Binds the fields of record i after the device and the time (parameters 1 and 2); false
    // when a value cannot be bound.
    using BindRecord = std::function<bool(sqlite3_stmt* statement, size_t i)>;

    bool InsertAll(const char* sql, size_t count, const BindRecord& bind, const std::string& device,
                   int64_t receivedMs, const std::vector<int64_t>& rows, std::string& error);

    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace server
