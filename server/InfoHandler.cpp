/*
 * Prepares the INFO answers as JSON text at registration, so that a request costs only a lookup
 * and a send. Most commands get one fixed text through Answer(), while BOOK_INFO picks a record by
 * the name in the request. Palette data may come from a file, and when there is none, or a book is
 * unknown, the request is logged and gets no reply.
 */
#include "server/InfoHandler.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "server/RequestText.h"

namespace server {

namespace {

// Registers a handler that owns its finished text and sends the same answer each time, whatever
// data the request carries.
void Answer(CommandTable& commands, protocol::INFO_COMMAND request, std::string data) {
    commands.Add(
        protocol::COMMAND_FAMILY::INFO, request,
        [request, data = std::move(data)](ServerLink& link, const protocol::ServerCommandView&) {
            protocol::ServerCommandView answer(protocol::COMMAND_FAMILY::INFO,
                                               static_cast<int32_t>(request));
            answer.data = data;
            link.Send(answer);
        });
}

// Gives nothing when no content folder is set, the file cannot be opened or its JSON is rejected.
// The last two are logged with the path; the first is silent, since no file was expected.
std::optional<protocol::PaletteDataView> ReadPaletteFile(const std::string& contentDir) {
    if (contentDir.empty()) {
        return std::nullopt;
    }
    const std::string path =
        (std::filesystem::path(contentDir) / InfoHandler::kPaletteFileName).string();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        engine::Log::Warning("palette data " + path + " is unreadable, PALETTE_DATA not answered");
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    // Read as the game reads its own copy of the file, so that what it would accept is served.
    try {
        return engine::JsonMapper::FromText<protocol::PaletteDataView>(text.str());
    } catch (const nlohmann::ordered_json::exception& e) {
        engine::Log::Warning("palette data " + path + " is malformed (" + e.what() +
                             "), PALETTE_DATA not answered");
        return std::nullopt;
    }
}

void AnswerBookInfo(CommandTable& commands, const ContentCatalogue& catalogue) {
    // Shared, so that copies of the handler use one map instead of duplicating all records. It is
    // not changed once the handler is registered, which lets several network threads look up at
    // once.
    auto records = std::make_shared<std::map<std::string, std::string, std::less<>>>();
    for (const protocol::BookInfo& book : catalogue.books()) {
        // emplace() keeps the first record if the catalogue has the same book name twice.
        records->emplace(book.bookName, engine::JsonMapper::ToText(book));
    }
    commands.Add(protocol::COMMAND_FAMILY::INFO, protocol::INFO_COMMAND::BOOK_INFO,
                 [records](ServerLink& link, const protocol::ServerCommandView& request) {
                     const std::string bookName = RequestText::Of(request.data);
                     const auto record = records->find(bookName);
                     if (record == records->end()) {
                         engine::Log::Warning(link.name() + ": BOOK_INFO for unknown book \"" +
                                              RequestText::ForLog(bookName) + "\", not answered");
                         return;
                     }
                     protocol::ServerCommandView answer(protocol::COMMAND_FAMILY::INFO,
                                                        request.command);
                     answer.data = record->second;
                     link.Send(answer);
                 });
}

}  // namespace

void InfoHandler::Register(CommandTable& commands, const ServerConfig& config,
                           const ContentCatalogue& catalogue) {
    // Keeps the catalogue's order, so BOOKS_NAMES and BOOKS_INFO list the books alike.
    std::vector<std::string> bookNames;
    for (const protocol::BookInfo& book : catalogue.books()) {
        bookNames.push_back(book.bookName);
    }
    AnswerBookInfo(commands, catalogue);
    Answer(commands, protocol::INFO_COMMAND::BOOKS_INFO,
           engine::JsonMapper::ToText(catalogue.books()));
    Answer(commands, protocol::INFO_COMMAND::BOOKS_NAMES, engine::JsonMapper::ToText(bookNames));

    // The file is not even opened when the config has palette data, so a broken file goes
    // unnoticed then.
    const std::optional<protocol::PaletteDataView> palette =
        config.paletteData ? config.paletteData : ReadPaletteFile(config.contentDir);
    if (palette) {
        Answer(commands, protocol::INFO_COMMAND::PALETTE_DATA,
               engine::JsonMapper::ToText(*palette));
    } else {
        // Registered even without data, so that the log says why the request got no answer.
        commands.Add(
            protocol::COMMAND_FAMILY::INFO, protocol::INFO_COMMAND::PALETTE_DATA,
            [](ServerLink& link, const protocol::ServerCommandView&) {
                engine::Log::Warning(link.name() + ": no palette data, PALETTE_DATA not answered");
            });
    }
    Answer(commands, protocol::INFO_COMMAND::ONE_SIGNAL_SETTINGS,
           engine::JsonMapper::ToText(config.oneSignalSettings));
    Answer(commands, protocol::INFO_COMMAND::POPUP_INFO,
           engine::JsonMapper::ToText(config.popupInfo));
}

}  // namespace server
