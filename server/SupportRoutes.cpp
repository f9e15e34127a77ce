/*
 * Turns HTTP requests into calls on the ticket store and the results into JSON. Register wraps
 * every route in Guarded, so Allowed decides before a path or body is looked at. For a single
 * ticket, Target splits the path into id and action, and a handler then calls the store. The store
 * reports failure as an empty result plus an error text; on a 500 that text goes to the log while
 * the client gets a fixed sentence. A change that did not happen ends in Refusal, which reads the
 * ticket again to choose the status code.
 */
#include "server/SupportRoutes.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "server/SupportText.h"

namespace server {

namespace {

using Json = nlohmann::ordered_json;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Strings in the body must be valid UTF-8, because dump() throws on others.
HttpResponse JsonAnswer(int status, const Json& body) {
    return {status, "application/json", body.dump() + "\n"};
}

HttpResponse Problem(int status, const std::string& reason) {
    return JsonAnswer(status, Json{{"error", reason}});
}

Json MessageJson(const protocol::ComplaintMessageView& message) {
    return {
        {"text", message.text}, {"date", message.date}, {"from", message.my ? "parent" : "team"}};
}

// Only kClosed reads as closed; the other states are open, and "answered" tells them apart. A
// ticket in kAnswered gives "open" and true; once closed it gives "closed" and false, even if the
// team had answered. With no message "last" is null, so the key is present either way.
Json TicketJson(const TeamTicket& ticket, bool withMessages) {
    Json json{{"id", ticket.id},
              {"device", ticket.device},
              {"topic", ticket.topic},
              {"status", ticket.status == TicketStore::kClosed ? "closed" : "open"},
              {"answered", ticket.status == TicketStore::kAnswered},
              {"created", ticket.created},
              {"updated", ticket.updated},
              {"last", ticket.last ? MessageJson(*ticket.last) : Json()}};
    if (withMessages) {
        Json messages = Json::array();
        for (const auto& message : ticket.messages) {
            messages.push_back(MessageJson(message));
        }
        json["messages"] = std::move(messages);
    }
    return json;
}

// Compares without stopping at the first difference, so the time says nothing of the token.
bool SameSecret(std::string_view a, std::string_view b) {
    // Bits are only ever added to the difference, so unequal sizes can't be cancelled later. For
    // "ab" against "abc" the loop finds no differing byte, but the initial 1 still makes the
    // result false.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    for (size_t i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ (i < b.size() ? b[i] : 0));
    }
    return difference == 0;
}

// "/support/tickets/ID" and "/support/tickets/ID/ACTION": the id and the action.
std::optional<std::pair<int64_t, std::string>> Target(const std::string& path) {
    std::string_view rest(path);
    // The path must begin with kPrefix, as the prefix routes ensure: remove_prefix doesn't check
    // the length.
    rest.remove_prefix(std::string_view(SupportRoutes::kPrefix).size());
    if (rest.empty() || rest.front() != '/') {
        return std::nullopt;
    }
    rest.remove_prefix(1);
    const size_t slash = rest.find('/');
    const std::string_view number = rest.substr(0, slash);
    // Eighteen digits keep stoll from throwing: 999999999999999999 fits in int64_t, while some
    // 19-digit numbers don't. Allowing digits only also shuts out signs and leading blanks, which
    // stoll would take.
    if (number.empty() || number.size() > 18 ||
        number.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    // After the prefix, "/12/answer" gives 12 and "answer"; "/12" and "/12/" both give an empty
    // action. Later slashes stay in the action, so "/12/answer/x" matches no route.
    const std::string action(slash == std::string_view::npos ? "" : rest.substr(slash + 1));
    return std::pair{std::stoll(std::string(number)), action};
}

using Route = std::function<HttpResponse(const HttpRequest&)>;

// The closure owns its copy of the token and the route, so neither depends on the config object
// after registration.
Route Guarded(std::string token, bool remoteAccess, Route route) {
    return [token = std::move(token), remoteAccess,
            route = std::move(route)](const HttpRequest& request) {
        if (!SupportRoutes::Allowed(request, token, remoteAccess)) {
            return Problem(403, "forbidden");
        }
        return route(request);
    };
}

HttpResponse List(TicketStore& store, const HttpRequest& request) {
    std::optional<bool> open;
    // The query is compared as a whole, so a further parameter, as in "status=open&page=2", is a
    // 400 and not ignored. Without a query the filter stays unset and tickets of both kinds are
    // listed.
    if (request.query == "status=open") {
        open = true;
    } else if (request.query == "status=closed") {
        open = false;
    } else if (!request.query.empty()) {
        return Problem(400, "status must be open or closed");
    }
    std::string error;
    const auto tickets = store.Tickets(open, error);
    if (!tickets) {
        engine::Log::Error("Support tickets: " + error);
        return Problem(500, "the tickets cannot be read");
    }
    Json list = Json::array();
    for (const TeamTicket& ticket : *tickets) {
        list.push_back(TicketJson(ticket, false));
    }
    return JsonAnswer(200, list);
}

HttpResponse Read(TicketStore& store, int64_t id) {
    std::string error;
    const auto ticket = store.Ticket(id, error);
    if (!ticket) {
        // The store leaves the error empty when the ticket simply isn't there, which separates the
        // 404 from a failed read.
        if (!error.empty()) {
            engine::Log::Error("Support ticket " + std::to_string(id) + ": " + error);
            return Problem(500, "the ticket cannot be read");
        }
        return Problem(404, "no such ticket");
    }
    return JsonAnswer(200, TicketJson(*ticket, true));
}

// 404 for no ticket, 409 for a closed one, 500 for a store that failed.
HttpResponse Refusal(TicketStore& store, int64_t id, const std::string& error) {
    std::string ignored;
    const auto ticket = store.Ticket(id, ignored);
    if (!ticket) {
        return Problem(404, "no such ticket");
    }
    if (ticket->status == TicketStore::kClosed) {
        return Problem(409, "the ticket is closed");
    }
    engine::Log::Error("Support ticket " + std::to_string(id) + ": " + error);
    return Problem(500, "the ticket cannot be changed");
}

HttpResponse Answer(TicketStore& store, int64_t id, const HttpRequest& request) {
    // With exceptions switched off, malformed JSON yields a discarded value, which is not an
    // object and so falls into the 400 below.
    const Json body = Json::parse(request.body, nullptr, false);
    if (!body.is_object() || !body.contains("text") || !body["text"].is_string()) {
        return Problem(400, "the body must be {\"text\": \"...\"}");
    }
    std::string refusal;
    const auto text = SupportText::Clean(body["text"].get_ref<const std::string&>(),
                                         SupportText::kMaxText, refusal);
    if (!text) {
        return Problem(400, "text refused: " + refusal);
    }
    std::string error;
    const auto message = store.TeamAnswer(id, *text, NowMs(), error);
    // The answer is echoed as stored, after trimming, with the time the store gave it.
    return message ? JsonAnswer(200, MessageJson(*message)) : Refusal(store, id, error);
}

HttpResponse Close(TicketStore& store, int64_t id) {
    std::string error;
    return store.TeamClose(id, NowMs(), error) ? JsonAnswer(200, Json{{"closed", true}})
                                               : Refusal(store, id, error);
}

}  // namespace

bool SupportRoutes::Allowed(const HttpRequest& request, const std::string& token,
                            bool remoteAccess) {
    constexpr std::string_view kScheme = "Bearer ";
    // An empty configured token refuses everyone. The size check demands at least one character
    // after the scheme and also guarantees that the comparison below has enough characters to
    // read.
    if (token.empty() || (!request.fromLoopback && !remoteAccess) ||
        request.authorization.size() <= kScheme.size()) {
        return false;
    }
    const std::string_view given(request.authorization);
    // The scheme is matched without regard to case, so "bearer X" works like "Bearer X"; the token
    // itself must match exactly.
    const bool bearer =
        std::equal(kScheme.begin(), kScheme.end(), given.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) ==
                   std::tolower(static_cast<unsigned char>(b));
        });
    return bearer && SameSecret(given.substr(kScheme.size()), token);
}

void SupportRoutes::Register(HttpRouter& router, TicketStore& store, const ServerConfig& config) {
    const std::string& token = config.supportToken;
    const bool remote = config.supportRemoteAccess;
    router.Add("GET", kPrefix,
               Guarded(token, remote, [&store](const HttpRequest& r) { return List(store, r); }));
    // The slash keeps the bare list path out of this route and leaves Target a path it can split.
    router.AddPrefix("GET", std::string(kPrefix) + "/",
                     Guarded(token, remote, [&store](const HttpRequest& r) {
                         const auto target = Target(r.path);
                         // Reading takes no action word, so a GET on "/12/answer" is a 404, like
                         // an id that isn't a number.
                         return target && target->second.empty() ? Read(store, target->first)
                                                                 : Problem(404, "no such route");
                     }));
    router.AddPrefix("POST", std::string(kPrefix) + "/",
                     Guarded(token, remote, [&store](const HttpRequest& r) {
                         const auto target = Target(r.path);
                         if (target && target->second == "answer") {
                             return Answer(store, target->first, r);
                         }
                         if (target && target->second == "close") {
                             return Close(store, target->first);
                         }
                         return Problem(404, "no such route");
                     }));
}

}  // namespace server
