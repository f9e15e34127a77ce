#include "server/ItemHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HandlerProbe.h"
#include "LoopbackClient.h"
#include "RunningServer.h"
#include "engine/net/WebRequest.h"
#include "game/content/AssetBundleInfo.h"
#include "protocol/JsonHelper.h"
#include "server/RequestText.h"
#include "support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"

namespace server {

using engine::LogType;

namespace {

using game::AssetBundleInfo;

namespace fs = std::filesystem;

// One book with two bundles, so that a book name and a bundle name can be told apart. The 2048 of
// music.16x9 is also the length of the file that the loopback test writes.
constexpr char kCatalogue[] = R"({"books": [
    {"bookName": "music", "pages": ["0_music"],
     "bundles": [{"name": "music.16x9", "version": 3, "size": 2048},
                 {"name": "music.4x3", "version": 1, "size": 1577135}]}]})";

// Starts with one empty field and opens another at each separator, so there is one more field than
// there are separators. "a%%b" gives "a", "" and "b", and an empty text gives a single empty
// field.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == separator) {
            fields.emplace_back();
        } else {
            fields.back().push_back(c);
        }
    }
    return fields;
}

class ItemHandlerTest : public ::testing::Test {
protected:
    ItemHandlerTest() : catalogue(ContentCatalogue::Parse(kCatalogue, "cat")) {}

    // Builds a fresh table on each call, so a test can call it again to go on under another config
    // without handlers left over from the first. The callback stands in for the HTTP port, which
    // is where the 4321 in the expected references comes from.
    void Register(const ServerConfig& config = ServerConfig{}) {
        commands = std::make_unique<CommandTable>();
        ItemHandler::Register(*commands, config, catalogue, [] { return 4321; });
    }

    // The single answer to the request.
    protocol::ServerCommandView Answer(protocol::ITEM_COMMAND command, const std::string& data) {
        const std::vector<protocol::ServerCommandView> sent =
            Ask(*commands, protocol::COMMAND_FAMILY::ITEM, command, data);
        EXPECT_EQ(sent.size(), 1u);
        if (sent.empty()) {
            return {};
        }
        EXPECT_EQ(sent[0].commandFamily, protocol::COMMAND_FAMILY::ITEM);
        EXPECT_EQ(sent[0].command, static_cast<int32_t>(command));
        return sent[0];
    }

    // What the game hears for a bundle request sent as the game sends it.
    std::string BundleReference(const std::string& name) {
        return GameReads<std::string>(Answer(protocol::ITEM_COMMAND::GET_BOOK_ASSET_BUNDLE,
                                             protocol::JsonHelper::ToJson(name)),
                                      protocol::ITEM_COMMAND::GET_BOOK_ASSET_BUNDLE)
            .value_or("nothing heard");
    }

    const ContentCatalogue catalogue;
    std::unique_ptr<CommandTable> commands;
};

TEST_F(ItemHandlerTest, ABundleReferenceNamesTheOwnListenerVersionAndSize) {
    Register();
    const std::string reference = BundleReference("music.16x9");
    EXPECT_EQ(reference, "ab%http://127.0.0.1:4321/bundles/%music.16x9%3%2048");
    EXPECT_EQ(Split(reference, '%'),
              (std::vector<std::string>{"ab", "http://127.0.0.1:4321/bundles/", "music.16x9", "3",
                                        "2048"}));
    // A hand-made request may name the bundle bare.
    EXPECT_EQ(Answer(protocol::ITEM_COMMAND::GET_BOOK_ASSET_BUNDLE, "music.4x3").data,
              "ab%http://127.0.0.1:4321/bundles/%music.4x3%1%1577135");

    ServerConfig config;
    config.bundleBaseUrl = "https://cdn.example.org/colorbook/";
    Register(config);
    EXPECT_EQ(BundleReference("music.16x9"),
              "ab%https://cdn.example.org/colorbook/%music.16x9%3%2048");
}

TEST_F(ItemHandlerTest, UnknownOrUnsafeBundleNamesGetTheEmptyText) {
    Register();
    // "music" is the name of the book and not of a bundle. The last two contain a known bundle
    // name with something added, so a lookup that trimmed or searched for parts of names would
    // wrongly find them.
    for (const std::string name : {"music.21x9", "music", "", "../music.16x9", "music.16x9%9"}) {
        // A new capture for each name, so that a warning from an earlier round cannot satisfy the
        // check.
        LogCapture log;
        EXPECT_EQ(BundleReference(name), "") << name;
        EXPECT_TRUE(log.Contains(LogType::WARNING, "link 7 (fake): no bundle \"" + name + "\""))
            << name;
    }
}

TEST_F(ItemHandlerTest, AllBundlesAnswersTheKnownNamesInRequestOrder) {
    Register();
    LogCapture log;
    const auto references = GameReads<std::optional<std::vector<std::string>>>(
        Answer(protocol::ITEM_COMMAND::GET_ALL_BOOK_ASSET_BUNDLES,
               protocol::JsonHelper::ToJson(
                   std::vector<std::string>{"music.4x3", "dinosaurs.4x3", "music.16x9"})),
        protocol::ITEM_COMMAND::GET_ALL_BOOK_ASSET_BUNDLES);
    ASSERT_TRUE(references && *references);
    EXPECT_EQ(**references,
              (std::vector<std::string>{"ab%http://127.0.0.1:4321/bundles/%music.4x3%1%1577135",
                                        "ab%http://127.0.0.1:4321/bundles/%music.16x9%3%2048"}));
    EXPECT_TRUE(log.Contains(LogType::WARNING, "link 7 (fake): no bundle \"dinosaurs.4x3\""));

    for (const std::string data : {"", "\"music.4x3\"", "[\"music.4x3\", 5]", "{}", "[null]"}) {
        log.Clear();
        EXPECT_EQ(Answer(protocol::ITEM_COMMAND::GET_ALL_BOOK_ASSET_BUNDLES, data).data, "[]")
            << data;
        EXPECT_TRUE(log.Contains(LogType::WARNING,
                                 "link 7 (fake): GET_ALL_BOOK_ASSET_BUNDLES without a list of "
                                 "names"))
            << data;
    }
}

TEST_F(ItemHandlerTest, BundleLoadedIsLoggedAndNotAnswered) {
    Register();
    LogCapture log;
    const std::string report = "ab%http://127.0.0.1:4321/bundles/%music.16x9%3%2048#2048";
    EXPECT_TRUE(Ask(*commands, protocol::COMMAND_FAMILY::ITEM,
                    protocol::ITEM_COMMAND::BUNDLE_LOADED, protocol::JsonHelper::ToJson(report))
                    .empty());
    EXPECT_TRUE(log.Contains(LogType::LOG, "bundle loaded: " + report));

    // A report cannot forge log lines or flood the log.
    EXPECT_TRUE(Ask(*commands, protocol::COMMAND_FAMILY::ITEM,
                    protocol::ITEM_COMMAND::BUNDLE_LOADED,
                    protocol::JsonHelper::ToJson("x\nERROR forged\r" + std::string(1000, 'a')))
                    .empty());
    EXPECT_TRUE(log.Contains(
        LogType::LOG,
        "bundle loaded: x?ERROR forged?" + std::string(RequestText::kMaxLogged - 15, 'a') + "..."));
}

TEST_F(ItemHandlerTest, PopupInstancesAreTheConfiguredOnesOfTheRequestedKinds) {
    ServerConfig config;
    config.popupInstances = {
        {1, false, 5, static_cast<protocol::POPUP_TYPE>(3), "ab%b/%popups%1#rate"},
        {2, true, 1, static_cast<protocol::POPUP_TYPE>(4), "ab%b/%popups%1#news"},
        {3, false, 9, static_cast<protocol::POPUP_TYPE>(3), "ab%b/%popups%1#sale"}};
    Register(config);
    const auto instances = GameReads<std::optional<std::vector<protocol::PopupView>>>(
        Answer(protocol::ITEM_COMMAND::GET_POPUP_INSTANCES,
               protocol::JsonHelper::ToJson(std::vector<protocol::POPUP_TYPE>{
                   static_cast<protocol::POPUP_TYPE>(3), static_cast<protocol::POPUP_TYPE>(8)})),
        protocol::ITEM_COMMAND::GET_POPUP_INSTANCES);
    ASSERT_TRUE(instances && *instances);
    ASSERT_EQ((*instances)->size(), 2u);
    EXPECT_EQ((**instances)[0].prefabUrl, "ab%b/%popups%1#rate");
    EXPECT_EQ((**instances)[1].prefabUrl, "ab%b/%popups%1#sale");
    EXPECT_EQ((**instances)[1].priority, 9);
    EXPECT_EQ((**instances)[1].popup_creation_time, 3);

    LogCapture log;
    for (const std::string data : {"", "[3, \"4\"]", "[3.5]", "[4294967296]", "3"}) {
        EXPECT_EQ(Answer(protocol::ITEM_COMMAND::GET_POPUP_INSTANCES, data).data, "[]") << data;
    }
    EXPECT_EQ(log.Count(LogType::WARNING,
                        "link 7 (fake): GET_POPUP_INSTANCES without a list of popup kinds"),
              5u);
    Register();
    EXPECT_EQ(Answer(protocol::ITEM_COMMAND::GET_POPUP_INSTANCES, "[3]").data, "[]");
}

TEST(ItemHandlerLoopbackTest, TheGameDownloadsTheBundleItsReferenceNames) {
    const TemporaryFolder folder("colorbook-items");
    const fs::path& content = folder.path();
    ASSERT_FALSE(content.empty()) << "cannot create a temporary folder";
    fs::create_directories(content / "Linux");
    std::ofstream(content / "catalogue.json") << kCatalogue;
    std::string bundle;
    for (int i = 0; i < 2048; ++i) {
        bundle.push_back(static_cast<char>(i * 13 % 256));
    }
    std::ofstream(content / "Linux" / "music.16x9", std::ios::binary) << bundle;

    ServerConfig config = RunningServer::LoopbackConfig();
    config.contentDir = content.string();
    {
        RunningServer running(config);
        LoopbackClient client(running.server.tcpPort());
        ASSERT_TRUE(client.ReadCommand());
        client.Login("device-items");
        ASSERT_TRUE(client.ReadCommand());
        client.SendCommand(protocol::COMMAND_FAMILY::ITEM,
                           static_cast<int32_t>(protocol::ITEM_COMMAND::GET_BOOK_ASSET_BUNDLE),
                           protocol::JsonHelper::ToJson(std::string("music.16x9")));
        const std::optional<protocol::ServerCommandView> answer = client.ReadCommand();
        ASSERT_TRUE(answer);
        const std::string base =
            "http://127.0.0.1:" + std::to_string(running.server.httpPort()) + "/bundles/";
        EXPECT_EQ(answer->data, "ab%" + base + "%music.16x9%3%2048");

        // Taken apart and fetched as the game does it: base, its platform folder, "/", name.
        const AssetBundleInfo info = AssetBundleInfo::FromUrl(answer->data);
        EXPECT_EQ(info.url, base + "Linux/music.16x9");
        EXPECT_TRUE(info.IsAssetBundle());
        EXPECT_EQ(info.version, 3u);
        EXPECT_FLOAT_EQ(info.size, 2.0f);
        const fs::path file = content / "downloaded";
        const auto request = engine::WebRequest::Download(info.url, file);
        ASSERT_TRUE(running.Eventually([&] { return request->isDone(); }));
        EXPECT_EQ(request->result(), engine::WebRequest::Result::SUCCESS) << request->error();
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bundle);
    }
    engine::WebRequest::Shutdown();
}

}  // namespace

}  // namespace server
