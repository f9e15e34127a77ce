/*
 * Answers the support commands of the protocol by passing them from a link to the ticket store.
 * Register puts one entry per command into the table through Add, which checks the login and
 * parses the data before the command's own handler runs. A handler checks the shape of the data,
 * calls the store for the link's device, logs a refusal if there is one and then replies. Refused
 * requests are answered too, with false or an empty payload, and the reason goes to the log alone.
 */
#include "server/SupportHandler.h"

#include <chrono>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "server/CommandName.h"
#include "server/SupportText.h"

namespace server {

namespace {

using protocol::SUPPORT_COMMAND;
using Json = nlohmann::ordered_json;

// Wall-clock time, so that stored times keep their meaning across restarts; it can jump when the
// system clock is set.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

template <class Payload>
void Reply(ServerLink& link, SUPPORT_COMMAND command, const Payload& payload) {
    link.Send(protocol::ServerCommandView(protocol::COMMAND_FAMILY::SUPPORT,
                                          static_cast<int32_t>(command), payload));
}

// Logs only. The caller still has to send the reply, or the client would get no answer.
void Refuse(ServerLink& link, SUPPORT_COMMAND command, const std::string& reason) {
    engine::Log::Warning(
        link.name() + ": " +
        CommandName::Of(protocol::COMMAND_FAMILY::SUPPORT, static_cast<int32_t>(command)) +
        " refused: " + reason);
}

// Accepts whole numbers from 1 up: 5 passes, while 0, -3, 5.0 and "5" give none. An unsigned
// number too large for int64_t turns negative in the conversion and is rejected by the same test.
std::optional<int64_t> IdOf(const Json& json) {
    if (!json.is_number_integer()) {
        return std::nullopt;
    }
    const auto id = json.get<int64_t>();
    return id > 0 ? std::optional<int64_t>(id) : std::nullopt;
}

// The two members of [first, second] when the data is such an array.
std::optional<std::pair<Json, Json>> PairOf(const Json& json) {
    // Data that did not parse is not an array either, so it ends here as well.
    if (!json.is_array() || json.size() != 2) {
        return std::nullopt;
    }
    return std::pair{json[0], json[1]};
}

using Handler = std::function<void(ServerLink&, const std::string& device, const Json& data)>;

// A link that has not logged in has no device: it gets the refusal at once.
void Add(CommandTable& commands, SUPPORT_COMMAND command, std::function<void(ServerLink&)> refuse,
         Handler handler) {
    commands.Add(protocol::COMMAND_FAMILY::SUPPORT, command,
                 [command, refuse = std::move(refuse), handler = std::move(handler)](
                     ServerLink& link, const protocol::ServerCommandView& view) {
                     // The device always comes from the link's state and never from the request,
                     // so the data cannot name another device.
                     if (!link.state().loggedIn || link.state().deviceId.empty()) {
                         Refuse(link, command, "before login");
                         refuse(link);
                         return;
                     }
                     // With exceptions turned off, malformed text yields a discarded value instead
                     // of a throw. It fails the type tests in IdOf and PairOf, so bad JSON is
                     // refused like data of the wrong shape.
                     handler(link, link.state().deviceId, Json::parse(view.data, nullptr, false));
                 });
}

}  // namespace

// The handlers keep a reference to store, so it must outlive the command table; maxOpenTickets is
// copied.
void SupportHandler::Register(CommandTable& commands, TicketStore& store, size_t maxOpenTickets) {
    // Builds the refusal for commands whose answer is a plain true or false.
    const auto refuseBool = [](SUPPORT_COMMAND command) {
        return [command](ServerLink& link) { Reply(link, command, false); };
    };

    Add(
        commands, SUPPORT_COMMAND::GET_BUGREPORT,
        [](ServerLink& link) {
            Reply(link, SUPPORT_COMMAND::GET_BUGREPORT, protocol::BugReportView{});
        },
        [&store, maxOpenTickets](ServerLink& link, const std::string& device, const Json&) {
            std::string error;
            // The request's data is ignored here, as the device and the limit are all the store
            // needs.
            std::optional<protocol::BugReportView> report =
                store.BugReport(device, maxOpenTickets, error);
            if (!report) {
                Refuse(link, SUPPORT_COMMAND::GET_BUGREPORT, error);
            }
            Reply(link, SUPPORT_COMMAND::GET_BUGREPORT, report.value_or(protocol::BugReportView{}));
        });

    Add(
        commands, SUPPORT_COMMAND::GET_COMPLAINT_DETAIL,
        [](ServerLink& link) {
            Reply(link, SUPPORT_COMMAND::GET_COMPLAINT_DETAIL, protocol::ComplaintDetailView{});
        },
        [&store](ServerLink& link, const std::string& device, const Json& data) {
            // Stands as the reason when the id is unusable and the store is not asked.
            std::string error = "no such request";
            const std::optional<int64_t> id = IdOf(data);
            std::optional<protocol::ComplaintDetailView> detail =
                id ? store.Detail(device, *id, error) : std::nullopt;
            if (!detail) {
                // The store may leave the reason empty, in which case the log falls back to the
                // general text.
                Refuse(link, SUPPORT_COMMAND::GET_COMPLAINT_DETAIL,
                       error.empty() ? "no such request" : error);
            }
            Reply(link, SUPPORT_COMMAND::GET_COMPLAINT_DETAIL,
                  detail.value_or(protocol::ComplaintDetailView{}));
        });

    Add(commands, SUPPORT_COMMAND::ADD_NEW_COMPLAINT,
        refuseBool(SUPPORT_COMMAND::ADD_NEW_COMPLAINT),
        [&store, maxOpenTickets](ServerLink& link, const std::string& device, const Json& data) {
            // Starts as the reason for a wrong shape and is handed on to the later steps for
            // theirs. For ["Colors", 5] neither Clean nor Create runs, so this text is what gets
            // logged.
            std::string refusal = "not [topic, text]";
            const auto pair = PairOf(data);
            std::optional<std::string> topic;
            std::optional<std::string> text;
            if (pair && pair->first.is_string() && pair->second.is_string()) {
                // The text is cleaned only after the topic has passed, so a reason given for the
                // topic is not overwritten by one for the text.
                topic = SupportText::Clean(pair->first.get_ref<const std::string&>(),
                                           SupportText::kMaxTopic, refusal);
                text = topic ? SupportText::Clean(pair->second.get_ref<const std::string&>(),
                                                  SupportText::kMaxText, refusal)
                             : std::nullopt;
            }
            // Create is reached only when both values are present, and its result is also the
            // answer sent to the client.
            const bool stored =
                topic && text &&
                store.Create(device, *topic, *text, NowMs(), maxOpenTickets, refusal);
            if (!stored) {
                Refuse(link, SUPPORT_COMMAND::ADD_NEW_COMPLAINT, refusal);
            }
            Reply(link, SUPPORT_COMMAND::ADD_NEW_COMPLAINT, stored);
        });

    Add(
        commands, SUPPORT_COMMAND::ADD_NEW_ANSWER,
        [](ServerLink& link) {
            Reply(link, SUPPORT_COMMAND::ADD_NEW_ANSWER,
                  std::optional<protocol::ComplaintMessageView>());
        },
        [&store](ServerLink& link, const std::string& device, const Json& data) {
            std::string refusal = "not [compId, text]";
            const auto pair = PairOf(data);
            const std::optional<int64_t> id = pair ? IdOf(pair->first) : std::nullopt;
            std::optional<std::string> text;
            // A present id implies a present pair, so testing id is enough before reading pair.
            if (id && pair->second.is_string()) {
                text = SupportText::Clean(pair->second.get_ref<const std::string&>(),
                                          SupportText::kMaxText, refusal);
            }
            // In the same way text is set only when id is, which is why *id needs no test of its
            // own. The stored message itself goes back to the client.
            std::optional<protocol::ComplaintMessageView> stored =
                text ? store.Answer(device, *id, *text, NowMs(), refusal) : std::nullopt;
            if (!stored) {
                Refuse(link, SUPPORT_COMMAND::ADD_NEW_ANSWER, refusal);
            }
            Reply(link, SUPPORT_COMMAND::ADD_NEW_ANSWER, stored);
        });

    Add(commands, SUPPORT_COMMAND::CLOSE_COMPLAINT, refuseBool(SUPPORT_COMMAND::CLOSE_COMPLAINT),
        [&store](ServerLink& link, const std::string& device, const Json& data) {
            std::string refusal = "no such request";
            const std::optional<int64_t> id = IdOf(data);
            // An unusable id short-circuits to false without a store call, leaving the reason set
            // above.
            const bool closed = id && store.CloseTicket(device, *id, NowMs(), refusal);
            if (!closed) {
                Refuse(link, SUPPORT_COMMAND::CLOSE_COMPLAINT, refusal);
            }
            Reply(link, SUPPORT_COMMAND::CLOSE_COMPLAINT, closed);
        });

    Add(commands, SUPPORT_COMMAND::DELETE_COMPLAINT, refuseBool(SUPPORT_COMMAND::DELETE_COMPLAINT),
        [&store](ServerLink& link, const std::string& device, const Json& data) {
            std::string refusal = "no such request";
            const std::optional<int64_t> id = IdOf(data);
            // The reply is true only when the store reports the deletion done; any other outcome
            // is logged and answered with false.
            const bool deleted = id && store.DeleteClosed(device, *id, refusal);
            if (!deleted) {
                Refuse(link, SUPPORT_COMMAND::DELETE_COMPLAINT, refusal);
            }
            Reply(link, SUPPORT_COMMAND::DELETE_COMPLAINT, deleted);
        });
}

}  // namespace server
