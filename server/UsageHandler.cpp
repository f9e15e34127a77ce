/*
 * Handles four usage commands from game links and serves the stored totals over HTTP. A message
 * passes the login test, the JSON parse, the record check, the conversion to typed records and the
 * row count test, in that order, before the store is called. The reply tells the game whether it
 * may forget the message. The handlers share one store by reference.
 */
#include "server/UsageHandler.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/JsonMapper.h"
#include "server/CommandName.h"

namespace server {

namespace {

// Unix milliseconds, the clock of the game's own records.
int64_t ReceivedAt() {
    // Wall clock time, which can step back when the system time is set, so differences between two
    // readings are not dependable durations.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The shape shared by the store's add methods: records, device id, time of receipt, error text,
// row ids. Passing such a method lets the compiler work out Record.
template <class Record>
using AddRecords = bool (StatsStore::*)(const std::vector<Record>&, const std::string&, int64_t,
                                        std::string&, const std::vector<int64_t>&);

// None unless the records, checked already, read as the game's records.
template <class Record>
std::optional<std::vector<Record>> ReadRecords(const nlohmann::ordered_json& json) {
    std::vector<Record> records;
    try {
        // A throw partway may leave some records filled in; returning none drops them too, so a
        // list is converted whole or not at all.
        engine::JsonMapper::Read(json, records);
    } catch (const nlohmann::ordered_json::exception&) {
        return std::nullopt;
    }
    return records;
}

// Every usage message of a logged-in link is answered, in order: true once the server has done
// with it, false when the game should keep it for a later try.
void Answer(ServerLink& link, bool done) {
    link.Send(protocol::ServerCommandView(
        protocol::COMMAND_FAMILY::USAGE,
        static_cast<int32_t>(protocol::USAGE_COMMAND::USAGE_RECEIVED), done));
}

// One body serves the four commands: the command selects the check, and the store method selects
// the record type.
template <class Record>
void Keep(CommandTable& commands, StatsStore& store, const UsageRecordCheck& check,
          protocol::USAGE_COMMAND command, AddRecords<Record> add) {
    commands.Add(
        protocol::COMMAND_FAMILY::USAGE, command,
        [&store, check, command, add](ServerLink& link, const protocol::ServerCommandView& view) {
            const std::string name =
                CommandName::Of(protocol::COMMAND_FAMILY::USAGE, static_cast<int32_t>(command));
            // The records are filed under the link's device id, so login comes first. Nothing is
            // sent back here, unlike the refusals below, which answer true.
            if (!link.state().loggedIn) {
                engine::Log::Warning(link.name() + ": " + name + " before login, not stored");
                return;
            }
            // With exceptions turned off, bad JSON gives a discarded value. That is no array, so
            // the check below refuses it.
            const nlohmann::ordered_json json =
                nlohmann::ordered_json::parse(view.data, nullptr, false);
            if (const std::optional<std::string> refusal = check.Refusal(command, json)) {
                engine::Log::Warning(link.name() + ": " + name + " refused: " + *refusal +
                                     ", not stored");
                // Refused for good: sending it again would not mend it.
                Answer(link, true);
                return;
            }
            const std::optional<std::vector<Record>> records = ReadRecords<Record>(json);
            // Row ids are optional: three records with no rows go on, three records with two rows
            // are refused.
            if (records && !view.rows.empty() && view.rows.size() != records->size()) {
                engine::Log::Warning(link.name() + ": " + name +
                                     " refused: its rows do not match its records, not stored");
                Answer(link, true);
                return;
            }
            if (!records) {
                engine::Log::Warning(link.name() + ": malformed " + name + ", not stored");
                Answer(link, true);
                return;
            }
            std::string error;
            // The one step whose failure answers false, so that the game keeps the message and
            // tries again.
            const bool stored =
                (store.*add)(*records, link.state().deviceId, ReceivedAt(), error, view.rows);
            if (!stored) {
                engine::Log::Error(link.name() + ": " + name + " not stored: " + error);
            }
            Answer(link, stored);
        });
}

}  // namespace

// Nothing at compile time ties a command to the right store method, so a wrong pair would check
// one kind and convert to another. A further command also needs its case in the check, or its
// records are refused.
void UsageHandler::Register(CommandTable& commands, StatsStore& store,
                            const UsageRecordCheck& check) {
    Keep(commands, store, check, protocol::USAGE_COMMAND::RECIEVE_NEW_STATISTICS,
         &StatsStore::AddPageVisits);
    Keep(commands, store, check, protocol::USAGE_COMMAND::RECEIVE_STAT_ACTIONS,
         &StatsStore::AddUserActions);
    Keep(commands, store, check, protocol::USAGE_COMMAND::USER_COLORING_SESSION,
         &StatsStore::AddColoringSessions);
    Keep(commands, store, check, protocol::USAGE_COMMAND::RECEIVE_AMPLITUDE_STAT_ACTIONS,
         &StatsStore::AddAnalyticsEvents);
}

// The returned handler holds a reference, so the store must outlive the route.
HttpRouter::Handler UsageHandler::SummaryRoute(const StatsStore& store) {
    return [&store](const HttpRequest& request) {
        // Tested before the store is touched, so a remote request costs no query.
        if (!request.fromLoopback) {
            return HttpResponse{403, "text/plain", "forbidden\n"};
        }
        std::string error;
        const std::optional<StatsCounts> counts = store.Counts(error);
        if (!counts) {
            // The details go to the log; the client gets a fixed text.
            engine::Log::Error("http " + request.method + " " + request.path + " failed: " + error);
            return HttpResponse{500, "text/plain", "server error\n"};
        }
        const nlohmann::ordered_json body = {{"pageVisits", counts->pageVisits},
                                             {"userActions", counts->userActions},
                                             {"coloringSessions", counts->coloringSessions},
                                             {"analyticsEvents", counts->analyticsEvents}};
        return HttpResponse{200, "application/json", body.dump()};
    };
}

}  // namespace server
