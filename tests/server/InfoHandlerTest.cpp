/*
 * Checks the INFO handlers by calling them directly and decoding many of their answers with the
 * game's own buffers, which holds server and game to one format. A test first calls Register,
 * which builds a command table from a config and a catalogue. Answer then runs the handler found
 * in that table and returns its single reply, and GameReads turns the reply into the value the
 * game broadcasts. Where no reply is expected the tests use Ask instead and look for the reason in
 * the log.
 */
#include "server/InfoHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HandlerProbe.h"
#include "protocol/JsonHelper.h"
#include "support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"

namespace server {

using engine::LogType;

namespace {

namespace fs = std::filesystem;

// The order counts: tests compare books by index and expect the names as music, then animals,
// which is not alphabetical. Neither book gives a bundle URL.
constexpr char kCatalogue[] = R"({"books": [
    {"bookName": "music", "pages": ["0_music", "1_music"],
     "bundles": [{"name": "music.16x9", "version": 2, "size": 99}]},
    {"bookName": "animals", "pages": ["0_animals"]}]})";

// Records compared by their JSON, every field at once.
template <class T>
std::string Text(const T& value) {
    return engine::JsonMapper::ToText(value);
}

// Holds the folder and the command table of one test. GoogleTest builds a new fixture for each
// test, so no files or handlers carry over.
class InfoHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running. With an empty path, the
        // palette file would otherwise be written to the working directory.
        ASSERT_FALSE(folder.path().empty()) << "cannot create a temporary folder";
    }

    // Registers the handlers on a fresh table for the config.
    CommandTable& Register(const ServerConfig& config,
                           const ContentCatalogue& catalogue = ContentCatalogue()) {
        // Drops the previous table, so after a second call in the same test only the new config
        // answers, and references to the old table are no longer valid. Some callers pass a
        // temporary config, and the default catalogue dies with the call too, so handlers that run
        // later must not refer to either.
        commands = std::make_unique<CommandTable>();
        InfoHandler::Register(*commands, config, catalogue);
        return *commands;
    }

    // The single answer to the request.
    protocol::ServerCommandView Answer(protocol::INFO_COMMAND command,
                                       const std::string& data = {}) {
        // Register has to come first, as there is no table to dereference before it.
        const std::vector<protocol::ServerCommandView> sent =
            Ask(*commands, protocol::COMMAND_FAMILY::INFO, command, data);
        EXPECT_EQ(sent.size(), 1u);
        if (sent.empty()) {
            // EXPECT_EQ lets the function go on, and ASSERT_EQ cannot be used where a value is
            // returned, so this protects the reads of sent[0] below.
            return {};
        }
        EXPECT_EQ(sent[0].commandFamily, protocol::COMMAND_FAMILY::INFO);
        EXPECT_EQ(sent[0].command, static_cast<int32_t>(command));
        return sent[0];
    }

    TemporaryFolder folder{"colorbook-info"};
    // Null until Register is called.
    std::unique_ptr<CommandTable> commands;
};

TEST_F(InfoHandlerTest, BookAnswersDecodeWithTheGamesOwnBuffers) {
    const ContentCatalogue catalogue = ContentCatalogue::Parse(kCatalogue, "cat");
    Register(ServerConfig{}, catalogue);

    // The two optionals mean different things: the outer one is empty when the game broadcast
    // nothing, the inner one belongs to the broadcast value and may itself be empty. Both are
    // checked before the double dereference.
    const auto books = GameReads<std::optional<std::vector<protocol::BookInfo>>>(
        Answer(protocol::INFO_COMMAND::BOOKS_INFO), protocol::INFO_COMMAND::BOOKS_INFO);
    ASSERT_TRUE(books && *books);
    EXPECT_EQ(Text(**books), Text(catalogue.books()));
    // The catalogue text names no URL, and the game must then read an empty string.
    EXPECT_EQ((**books)[0].bundleURL, "");

    const auto names = GameReads<std::optional<std::vector<std::string>>>(
        Answer(protocol::INFO_COMMAND::BOOKS_NAMES), protocol::INFO_COMMAND::BOOKS_NAMES);
    ASSERT_TRUE(names && *names);
    EXPECT_EQ(**names, (std::vector<std::string>{"music", "animals"}));

    // The game sends the key JSON-quoted; a hand-made request may send it bare.
    for (const std::string& key :
         {protocol::JsonHelper::ToJson(std::string("music")), std::string("music")}) {
        const auto book = GameReads<std::optional<protocol::BookInfo>>(
            Answer(protocol::INFO_COMMAND::BOOK_INFO, key), protocol::INFO_COMMAND::BOOK_INFO);
        ASSERT_TRUE(book && *book) << key;
        EXPECT_EQ(Text(**book), Text(catalogue.books()[0])) << key;
    }
}

TEST_F(InfoHandlerTest, AnUnknownBookIsNotAnsweredAndAnEmptyCatalogueListsNothing) {
    // No catalogue is passed, so the handlers work from an empty one. Lists are still answered, as
    // "[]", while a request for a single book is not.
    Register(ServerConfig{});
    EXPECT_EQ(Answer(protocol::INFO_COMMAND::BOOKS_INFO).data, "[]");
    EXPECT_EQ(Answer(protocol::INFO_COMMAND::BOOKS_NAMES).data, "[]");

    LogCapture log;
    EXPECT_TRUE(Ask(*commands, protocol::COMMAND_FAMILY::INFO, protocol::INFO_COMMAND::BOOK_INFO,
                    "\"music\"")
                    .empty());
    // The key decodes to a, a newline and b. The log must show "a?b", so that a key cannot break a
    // message into two lines.
    EXPECT_TRUE(Ask(*commands, protocol::COMMAND_FAMILY::INFO, protocol::INFO_COMMAND::BOOK_INFO,
                    "\"a\\nb\"")
                    .empty());
    // The 7 and "fake" are the default id and the name that FakeLink gives itself.
    EXPECT_TRUE(log.Contains(LogType::WARNING,
                             "link 7 (fake): BOOK_INFO for unknown book \"music\", not answered"));
    EXPECT_TRUE(log.Contains(LogType::WARNING,
                             "link 7 (fake): BOOK_INFO for unknown book \"a?b\", not answered"));
}

TEST_F(InfoHandlerTest, PaletteComesFromTheConfigElseFromTheContentFolder) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the handlers need it.
    std::ofstream(folder.path() / "PaletteData.json")
        << R"({"instruments": [{"strInstrumentType": "pencil", "openColors": ["ff0000"]}]})";
    ServerConfig config;
    config.contentDir = folder.path().string();
    Register(config);
    auto palette = GameReads<std::optional<protocol::PaletteDataView>>(
        Answer(protocol::INFO_COMMAND::PALETTE_DATA), protocol::INFO_COMMAND::PALETTE_DATA);
    ASSERT_TRUE(palette && *palette);
    ASSERT_EQ((*palette)->instruments.size(), 1u);
    EXPECT_EQ((*palette)->instruments[0].strInstrumentType, "pencil");
    EXPECT_EQ((*palette)->instruments[0].openColors, std::vector<std::string>{"ff0000"});

    // The palette file is still in the folder, so reading back "marker" and not "pencil" shows
    // that the config wins. The instrument is filled by position: its third value arrives as
    // closedColors and its fourth as openPaintingTextures.
    config.paletteData =
        protocol::PaletteDataView{{protocol::InstrumentView{"marker", {}, {"00ff00"}, {3}, {}}}};
    Register(config);
    palette = GameReads<std::optional<protocol::PaletteDataView>>(
        Answer(protocol::INFO_COMMAND::PALETTE_DATA), protocol::INFO_COMMAND::PALETTE_DATA);
    ASSERT_TRUE(palette && *palette);
    ASSERT_EQ((*palette)->instruments.size(), 1u);
    EXPECT_EQ((*palette)->instruments[0].strInstrumentType, "marker");
    EXPECT_EQ((*palette)->instruments[0].closedColors, std::vector<std::string>{"00ff00"});
    EXPECT_EQ((*palette)->instruments[0].openPaintingTextures, std::vector<int32_t>{3});
}

TEST_F(InfoHandlerTest, WithoutUsablePaletteDataPaletteRequestsAreNotAnswered) {
    const std::string path = folder.File("PaletteData.json");
    struct Case {
        std::string file;  // none written when empty
        // Just the beginning of the message; for malformed data the rest, after the bracket, is
        // left open.
        std::string startWarning;
    };
    // In turn: no file, text that is not JSON, an object where the list of instruments belongs,
    // and a list where the outer object belongs. The last two parse as JSON but have the wrong
    // shape, and count as malformed all the same.
    const std::vector<Case> cases = {
        {"", "palette data " + path + " is unreadable, PALETTE_DATA not answered"},
        {"not json", "palette data " + path + " is malformed ("},
        {R"({"instruments": {}})", "palette data " + path + " is malformed ("},
        {R"([{"instruments": []}])", "palette data " + path + " is malformed ("},
    };
    for (const Case& c : cases) {
        // Clears the file left by the case before. When there is none, as in the first round,
        // remove returns false and does not throw.
        fs::remove(path);
        if (!c.file.empty()) {
            std::ofstream(path) << c.file;
        }
        ServerConfig config;
        config.contentDir = folder.path().string();
        // Must exist before Register, because the first warning is logged during registration and
        // not at the first request.
        LogCapture log;
        Register(config);
        // Fatal, since the next check reads the first message.
        ASSERT_EQ(log.Count(LogType::WARNING), 1u) << c.file;
        EXPECT_TRUE(log.messages()[0].text.starts_with(c.startWarning)) << log.messages()[0].text;
        EXPECT_TRUE(
            Ask(*commands, protocol::COMMAND_FAMILY::INFO, protocol::INFO_COMMAND::PALETTE_DATA)
                .empty());
        // The request logs a second warning of its own, which names the link that asked.
        EXPECT_TRUE(log.Contains(LogType::WARNING,
                                 "link 7 (fake): no palette data, PALETTE_DATA not answered"));
    }
}

TEST_F(InfoHandlerTest, PushSettingsAndPopupPrioritiesComeFromTheConfig) {
    // A default config is still answered, with every switch off, a count of 0 and an empty list,
    // whereas missing palette data gets no answer.
    Register(ServerConfig{});
    auto settings = GameReads<std::optional<protocol::OneSignalSettingsView>>(
        Answer(protocol::INFO_COMMAND::ONE_SIGNAL_SETTINGS),
        protocol::INFO_COMMAND::ONE_SIGNAL_SETTINGS);
    ASSERT_TRUE(settings && *settings);
    EXPECT_FALSE((*settings)->pushInStartApp);
    EXPECT_FALSE((*settings)->pushInParentsPage);
    EXPECT_FALSE((*settings)->pushInColoringEntriesCount);
    EXPECT_EQ((*settings)->coloringEntriesCountToInitPush, 0);
    EXPECT_EQ(Answer(protocol::INFO_COMMAND::POPUP_INFO).data, "[]");

    ServerConfig config;
    // The middle flag differs from its neighbours, so swapping it with either one would show.
    config.oneSignalSettings = {true, false, true, 5};
    // The negative priority checks that the sign survives the trip. Entries are compared by index
    // below, so their order must hold as well.
    config.popupInfo = {{protocol::PopupType::AGE_CHECK, 3},
                        {protocol::PopupType::FOR_PARENTS, -1}};
    Register(config);
    settings = GameReads<std::optional<protocol::OneSignalSettingsView>>(
        Answer(protocol::INFO_COMMAND::ONE_SIGNAL_SETTINGS),
        protocol::INFO_COMMAND::ONE_SIGNAL_SETTINGS);
    ASSERT_TRUE(settings && *settings);
    EXPECT_TRUE((*settings)->pushInStartApp);
    EXPECT_FALSE((*settings)->pushInParentsPage);
    EXPECT_TRUE((*settings)->pushInColoringEntriesCount);
    EXPECT_EQ((*settings)->coloringEntriesCountToInitPush, 5);
    const auto infos = GameReads<std::optional<std::vector<protocol::PopupInfoView>>>(
        Answer(protocol::INFO_COMMAND::POPUP_INFO), protocol::INFO_COMMAND::POPUP_INFO);
    ASSERT_TRUE(infos && *infos);
    ASSERT_EQ((*infos)->size(), 2u);
    EXPECT_EQ((**infos)[0].type, protocol::PopupType::AGE_CHECK);
    EXPECT_EQ((**infos)[0].priority, 3);
    EXPECT_EQ((**infos)[1].type, protocol::PopupType::FOR_PARENTS);
    EXPECT_EQ((**infos)[1].priority, -1);
}

}  // namespace

}  // namespace server
