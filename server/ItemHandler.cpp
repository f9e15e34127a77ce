/*
 * Answers the ITEM family: where to download bundles, and which popup instances exist for the
 * kinds asked for. Request data is first parsed strictly into names or kinds, then matched against
 * the catalogue or the configured popups, and sent through Reply(). Bad or unknown input is logged
 * and still answered, with an empty text or a shorter list. Bundle addresses are built per
 * request, since the server's own port is not known at registration.
 */
#include "server/ItemHandler.h"

#include "protocol/BundleReference.h"

#include <optional>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/SafeName.h"
#include "engine/core/Log.h"
#include "server/BundleRoute.h"
#include "server/RequestText.h"

namespace server {

namespace {

using nlohmann::ordered_json;

// Where the game downloads bundles from, at the time of the request.
using BundleBase = std::function<std::string()>;

// Sends the answer under the same command as the request, with the data exactly as given.
void Reply(ServerLink& link, protocol::ITEM_COMMAND command, std::string data) {
    protocol::ServerCommandView answer(protocol::COMMAND_FAMILY::ITEM,
                                       static_cast<int32_t>(command));
    answer.data = std::move(data);
    link.Send(answer);
}

// None, logged, for a name the catalogue does not offer.
const protocol::CatalogueBundle* Find(const ContentCatalogue& catalogue, const ServerLink& link,
                                      const std::string& name) {
    // The name comes from the client, so one that fails the check is not looked up at all. Both
    // cases give null and the same log line.
    const protocol::CatalogueBundle* bundle =
        engine::SafeName::IsSafe(name) ? catalogue.FindBundle(name) : nullptr;
    if (!bundle) {
        engine::Log::Warning(link.name() + ": no bundle \"" + RequestText::ForLog(name) + "\"");
    }
    return bundle;
}

// None unless the data is a JSON array of texts.
std::optional<std::vector<std::string>> ReadNames(const std::string& data) {
    // With exceptions switched off, malformed text gives a discarded value. That is not an array,
    // so the next check covers it too.
    const ordered_json json = ordered_json::parse(data, nullptr, false);
    if (!json.is_array()) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const ordered_json& item : json) {
        // One wrong item voids the whole list: ["a", 1] gives none, not "a" alone. An empty array
        // is valid and gives an empty list, which callers do not log.
        if (!item.is_string()) {
            return std::nullopt;
        }
        names.push_back(item.get<std::string>());
    }
    return names;
}

// None unless the data is a JSON array of 32-bit integers.
std::optional<std::set<int32_t>> ReadKinds(const std::string& data) {
    const ordered_json json = ordered_json::parse(data, nullptr, false);
    if (!json.is_array()) {
        return std::nullopt;
    }
    // A set, as only membership matters later: [3, 3, 1] becomes 1 and 3.
    std::set<int32_t> kinds;
    for (const ordered_json& item : json) {
        int32_t kind = 0;
        // Refuses 1.5 and "1" before the mapper sees them. An integer the mapper throws on voids
        // the list as well.
        if (!item.is_number_integer()) {
            return std::nullopt;
        }
        try {
            engine::JsonMapper::Read(item, kind);
        } catch (const ordered_json::exception&) {
            return std::nullopt;
        }
        kinds.insert(kind);
    }
    return kinds;
}

// The handler keeps a reference to the catalogue, which must therefore outlive the command table's
// use; GameServer owns both. The base is copied in, but is called only when a request finds its
// bundle.
void AnswerBundle(CommandTable& commands, const ContentCatalogue& catalogue, BundleBase base) {
    commands.Add(protocol::COMMAND_FAMILY::ITEM, protocol::ITEM_COMMAND::GET_BOOK_ASSET_BUNDLE,
                 [&catalogue, base](ServerLink& link, const protocol::ServerCommandView& request) {
                     const std::string name = RequestText::Of(request.data);
                     const protocol::CatalogueBundle* bundle = Find(catalogue, link, name);
                     // A plain text, not JSON: the game takes the data as it stands.
                     Reply(link, protocol::ITEM_COMMAND::GET_BOOK_ASSET_BUNDLE,
                           bundle ? ItemHandler::ReferenceString(base(), *bundle) : "");
                 });
}

void AnswerBundles(CommandTable& commands, const ContentCatalogue& catalogue, BundleBase base) {
    commands.Add(
        protocol::COMMAND_FAMILY::ITEM, protocol::ITEM_COMMAND::GET_ALL_BOOK_ASSET_BUNDLES,
        [&catalogue, base](ServerLink& link, const protocol::ServerCommandView& request) {
            // Without a valid list the loop below runs over an empty one, so the client still gets
            // an empty JSON array instead of waiting for an answer.
            const std::optional<std::vector<std::string>> names = ReadNames(request.data);
            if (!names) {
                engine::Log::Warning(link.name() +
                                     ": GET_ALL_BOOK_ASSET_BUNDLES without a list of names");
            }
            std::vector<std::string> references;
            for (const std::string& name : names.value_or(std::vector<std::string>{})) {
                // Unknown names are skipped, so the answer can be shorter than the request and its
                // entries do not line up by position. Asked for A, X and B with X unknown, it
                // holds A and B.
                if (const protocol::CatalogueBundle* bundle = Find(catalogue, link, name)) {
                    references.push_back(ItemHandler::ReferenceString(base(), *bundle));
                }
            }
            Reply(link, protocol::ITEM_COMMAND::GET_ALL_BOOK_ASSET_BUNDLES,
                  engine::JsonMapper::ToText(references));
        });
}

// The handler owns its copy of the instances, so it does not depend on the config staying alive.
void AnswerPopupInstances(CommandTable& commands, std::vector<protocol::PopupView> instances) {
    commands.Add(protocol::COMMAND_FAMILY::ITEM, protocol::ITEM_COMMAND::GET_POPUP_INSTANCES,
                 [instances = std::move(instances)](ServerLink& link,
                                                    const protocol::ServerCommandView& request) {
                     const std::optional<std::set<int32_t>> kinds = ReadKinds(request.data);
                     if (!kinds) {
                         engine::Log::Warning(
                             link.name() + ": GET_POPUP_INSTANCES without a list of popup kinds");
                     }
                     std::vector<protocol::PopupView> chosen;
                     for (const protocol::PopupView& instance : instances) {
                         // Without a valid list nothing is chosen and an empty array goes out.
                         // Matches keep the configured order, not the order of the kinds in the
                         // request.
                         if (kinds && kinds->contains(static_cast<int32_t>(instance.type))) {
                             chosen.push_back(instance);
                         }
                     }
                     Reply(link, protocol::ITEM_COMMAND::GET_POPUP_INSTANCES,
                           engine::JsonMapper::ToText(chosen));
                 });
}

}  // namespace

void ItemHandler::Register(CommandTable& commands, const ServerConfig& config,
                           const ContentCatalogue& catalogue, HttpPort httpPort) {
    // The config's base, else this server's own bundle route.
    BundleBase base = [configured = config.bundleBaseUrl, httpPort = std::move(httpPort)] {
        return configured.empty()
                   ? "http://127.0.0.1:" + std::to_string(httpPort()) + BundleRoute::kPrefix
                   : configured;
    };
    AnswerBundle(commands, catalogue, base);
    AnswerBundles(commands, catalogue, base);
    AnswerPopupInstances(commands, config.popupInstances);
    // The game expects no answer: it has no use for one.
    commands.Add(protocol::COMMAND_FAMILY::ITEM, protocol::ITEM_COMMAND::BUNDLE_LOADED,
                 [](ServerLink&, const protocol::ServerCommandView& report) {
                     // The report is text from the client, so it goes through ForLog() before it
                     // is written.
                     engine::Log::Info("bundle loaded: " +
                                       RequestText::ForLog(RequestText::Of(report.data)));
                 });
}

// Packs base, name, version and size into the one text that both bundle commands send, so the two
// answers cannot differ in form.
std::string ItemHandler::ReferenceString(const std::string& base,
                                         const protocol::CatalogueBundle& bundle) {
    protocol::BundleReference reference;
    reference.base = base;
    reference.name = bundle.name;
    reference.version = bundle.version;
    // A double holds whole numbers exactly up to 2^53, far beyond the size of a real bundle.
    reference.size = static_cast<double>(bundle.size);
    return reference.ToString();
}

}  // namespace server
