#pragma once
// The parents' support requests and their conversations, per device, in the server's SQLite
// database. A device reaches only its own requests: another device's id reads as not found.
// Every change is one transaction, committed before it is answered. The network threads and
// the team's HTTP routes share one connection, so every call takes the store's lock.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "protocol/BugReportView.h"
#include "protocol/ComplaintDetailView.h"
#include "protocol/ComplaintMessageView.h"

struct sqlite3;

namespace server {

// A request as the support team sees it.
struct TeamTicket {
    int64_t id = 0;
    std::string device;
    std::string topic;
    int32_t status = 0;
    std::string created;
    std::string updated;
    // The latest message; "my" marks the parent's messages.
    std::optional<protocol::ComplaintMessageView> last;
    // With the whole conversation only when one request is asked for.
    std::vector<protocol::ComplaintMessageView> messages;
};

class TicketStore {
public:
    // Waiting for the team, answered by the team, closed.
    static constexpr int32_t kWaiting = 0;
    static constexpr int32_t kAnswered = 1;
    static constexpr int32_t kClosed = 2;

    TicketStore() = default;
    ~TicketStore();
    TicketStore(const TicketStore&) = delete;
    TicketStore& operator=(const TicketStore&) = delete;

    // Creates the tables when missing; an open store is closed first.
    [[nodiscard]] bool Open(const std::string& path, std::string& error);
    void Close();

    // The device's open and closed requests, newest first; a new one may be made while fewer
    // than maxOpen are open. None with the reason when the database cannot be read.
    std::optional<protocol::BugReportView> BugReport(const std::string& device, size_t maxOpen,
                                                     std::string& error) const;
    // None when the device has no such request, or (with the reason) when it cannot be read.
    std::optional<protocol::ComplaintDetailView> Detail(const std::string& device, int64_t id,
                                                        std::string& error) const;
    // False with the reason, a refusal included (too many open requests).
    [[nodiscard]] bool Create(const std::string& device, const std::string& topic,
                              const std::string& text, int64_t nowMs, size_t maxOpen,
                              std::string& error);
    // The stored message; none when the request is not the device's or is closed.
    std::optional<protocol::ComplaintMessageView> Answer(const std::string& device, int64_t id,
                                                         const std::string& text, int64_t nowMs,
                                                         std::string& error);
    [[nodiscard]] bool CloseTicket(const std::string& device, int64_t id, int64_t nowMs,
                                   std::string& error);
    // Only a closed request can be deleted, with its conversation.
    [[nodiscard]] bool DeleteClosed(const std::string& device, int64_t id, std::string& error);

    // The team's side: every device's requests, the open ones or the closed ones when asked.
    std::optional<std::vector<TeamTicket>> Tickets(std::optional<bool> open,
                                                   std::string& error) const;
    std::optional<TeamTicket> Ticket(int64_t id, std::string& error) const;
    std::optional<protocol::ComplaintMessageView> TeamAnswer(int64_t id, const std::string& text,
                                                             int64_t nowMs, std::string& error);
    [[nodiscard]] bool TeamClose(int64_t id, int64_t nowMs, std::string& error);

    // "2021-03-05T14:07:00Z", UTC.
    static std::string TimeText(int64_t unixMs);

private:
    // The request's status, or none when the device (any device when empty) has no such one.
    std::optional<int32_t> StatusOf(const std::string& device, int64_t id) const;
    std::optional<protocol::ComplaintMessageView> AddMessage(int64_t id, bool fromTeam,
                                                             const std::string& text, int64_t nowMs,
                                                             int32_t status, std::string& error);
    std::vector<protocol::ComplaintMessageView> Messages(int64_t id) const;
    bool SetStatus(int64_t id, int32_t status, int64_t nowMs, std::string& error);

    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace server
