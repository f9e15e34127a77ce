/*
 * Exercises the two steps that turn a JSON file into usable settings. Load reads the file into a
 * ServerConfig and refuses members of the wrong type or range, with an error that names the file.
 * Validate then judges the values themselves, whether they came from a file or were set in code.
 * The defaults have to pass Validate, because the tests start from a default config and spoil one
 * value at a time.
 */
#include "server/ServerConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TemporaryFile.h"

namespace server {

// A member nobody knows is passed over, and a null httpPort counts as absent and leaves the
// default 7102. A wsPort of 0 is a real value and must not be mistaken for a missing one.
TEST(ServerConfigTest, LoadsEveryMemberAndKeepsDefaultsForTheRest) {
    TemporaryFile file(R"({"tcpPort": 9000, "wsPort": 0, "bindAddress": "127.0.0.1",
        "contentDir": "/srv/content", "db": "/srv/db.sqlite", "maxLinks": 3,
        "silenceTimeoutMs": 200, "keepAliveMs": 50, "maxBodyBytes": 1024, "tutorial": false,
        "helper": false, "needUpdate": true, "updateUrl": "https://example.org",
        "showChildDataPopup": true, "localization": "text", "unknown": [1], "httpPort": null,
        "maxLinksPerAddress": 4, "maxUnauthenticatedLinks": 5, "loginTimeoutMs": 300,
        "maxBytesInFlight": 65536, "maxUsageRecords": 7})");
    ServerConfig config;
    std::string error;
    ASSERT_TRUE(config.Load(file.path(), error)) << error;
    EXPECT_EQ(config.tcpPort, 9000);
    EXPECT_EQ(config.wsPort, 0);
    EXPECT_EQ(config.httpPort, 7102);
    EXPECT_EQ(config.bindAddress, "127.0.0.1");
    EXPECT_EQ(config.contentDir, "/srv/content");
    EXPECT_EQ(config.db, "/srv/db.sqlite");
    EXPECT_EQ(config.maxLinks, 3u);
    EXPECT_EQ(config.silenceTimeoutMs, 200);
    EXPECT_EQ(config.keepAliveMs, 50);
    EXPECT_EQ(config.maxBodyBytes, 1024u);
    EXPECT_FALSE(config.tutorial);
    EXPECT_FALSE(config.helper);
    EXPECT_TRUE(config.needUpdate);
    EXPECT_EQ(config.updateUrl, "https://example.org");
    EXPECT_TRUE(config.showChildDataPopup);
    EXPECT_EQ(config.localization, "text");
    EXPECT_EQ(config.maxLinksPerAddress, 4u);
    EXPECT_EQ(config.maxUnauthenticatedLinks, 5u);
    EXPECT_EQ(config.loginTimeoutMs, 300);
    EXPECT_EQ(config.maxBytesInFlight, 65536u);
    EXPECT_EQ(config.maxUsageRecords, 7u);
}

// Numbers have to be checked before they are narrowed: 4294967296 is 2^32 and would turn into port
// 0 if cut to 32 bits, and -1 would become a huge limit in the unsigned maxLinks. Texts and
// numbers are not converted into each other, and 1 does not pass for true.
TEST(ServerConfigTest, RefusesFilesItCannotUse) {
    const std::vector<std::string> texts = {
        "not json",
        "[1, 2]",
        R"({"tcpPort": 1.5})",
        R"({"tcpPort": 4294967296})",
        R"({"maxLinks": -1})",
        R"({"maxBytesInFlight": 1.5})",
        R"({"loginTimeoutMs": "10"})",
        R"({"tutorial": 1})",
        R"({"db": 5})",
    };
    for (const std::string& text : texts) {
        TemporaryFile file(text);
        ServerConfig config;
        std::string error;
        EXPECT_FALSE(config.Load(file.path(), error)) << text;
        EXPECT_NE(error.find(file.path()), std::string::npos) << error;
    }
    ServerConfig config;
    std::string error;
    EXPECT_FALSE(config.Load("/nonexistent/colorbook.json", error));
    EXPECT_EQ(error, "cannot read /nonexistent/colorbook.json");
}

// The untouched config passes first, so each refusal below is owed to the one value its entry
// changes.
TEST(ServerConfigTest, ValidateRefusesValuesTheServerCannotRunWith) {
    std::string error;
    EXPECT_TRUE(ServerConfig{}.Validate(error));
    // The lambdas capture nothing, which lets them convert to plain function pointers. Ports are
    // tried just outside 0 to 65535, and maxBodyBytes is refused at both ends, at 0 and at
    // 16777216.
    const std::vector<void (*)(ServerConfig&)> breakages = {
        [](ServerConfig& c) { c.tcpPort = 65536; },
        [](ServerConfig& c) { c.httpPort = -1; },
        [](ServerConfig& c) { c.bindAddress = ""; },
        [](ServerConfig& c) { c.maxLinks = 0; },
        [](ServerConfig& c) { c.silenceTimeoutMs = 0; },
        [](ServerConfig& c) { c.keepAliveMs = -5; },
        [](ServerConfig& c) { c.maxBodyBytes = 0; },
        [](ServerConfig& c) { c.maxBodyBytes = 16777216; },
        [](ServerConfig& c) { c.maxLinksPerAddress = 0; },
        [](ServerConfig& c) { c.maxUnauthenticatedLinks = 0; },
        [](ServerConfig& c) { c.loginTimeoutMs = 0; },
        [](ServerConfig& c) { c.maxBytesInFlight = 0; },
        [](ServerConfig& c) { c.maxUsageRecords = 0; },
    };
    for (size_t i = 0; i < breakages.size(); ++i) {
        ServerConfig config;
        breakages[i](config);
        // The text is shared by all rounds; without clearing it, an old reason would hide a
        // refusal that gives none.
        error.clear();
        EXPECT_FALSE(config.Validate(error)) << "breakage " << i;
        EXPECT_FALSE(error.empty());
    }
}

TEST(ServerConfigTest, LoadsTheAnswersAsTheGamesPayloadTypes) {
    TemporaryFile file(R"({"bundleBaseUrl": "https://cdn.example.org/b/",
        "paletteData": {"instruments": [{"strInstrumentType": "fill", "openColors": ["ffffff"],
                                         "openPaintingTextures": [1, 2]}]},
        "oneSignalSettings": {"pushInParentsPage": true, "coloringEntriesCountToInitPush": 4},
        "popupInfo": [{"type": 11, "priority": 2}],
        "popupInstances": [{"priority": 3, "type": 40, "prefabUrl": "ab%b/%p%1#x"}]})");
    ServerConfig config;
    std::string error;
    ASSERT_TRUE(config.Load(file.path(), error)) << error;
    EXPECT_TRUE(config.Validate(error)) << error;
    EXPECT_EQ(config.bundleBaseUrl, "https://cdn.example.org/b/");
    ASSERT_TRUE(config.paletteData);
    ASSERT_EQ(config.paletteData->instruments.size(), 1u);
    EXPECT_EQ(config.paletteData->instruments[0].openPaintingTextures,
              (std::vector<int32_t>{1, 2}));
    // Left out of the file's object, so it keeps its default while its two neighbours are read.
    EXPECT_FALSE(config.oneSignalSettings.pushInStartApp);
    EXPECT_TRUE(config.oneSignalSettings.pushInParentsPage);
    EXPECT_EQ(config.oneSignalSettings.coloringEntriesCountToInitPush, 4);
    ASSERT_EQ(config.popupInfo.size(), 1u);
    EXPECT_EQ(config.popupInfo[0].type, protocol::PopupType::CHILD_DATA_COLLECTOR);
    ASSERT_EQ(config.popupInstances.size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(config.popupInstances[0].type), 40);
    // The percent signs, slash and hash arrive as written: loading neither encodes nor decodes the
    // address.
    EXPECT_EQ(config.popupInstances[0].prefabUrl, "ab%b/%p%1#x");

    // Without a palette in the file the member stays empty, which is not the same as a palette
    // with no instruments.
    EXPECT_FALSE(ServerConfig{}.paletteData);
}

// Each case pairs a file with the start of the reason expected for it. Inside these objects a
// misspelt member such as openColor is refused, while an unknown member at the top level of the
// file is passed over. Positions count from 0, so [0].type is the type of the first popup. Reasons
// that end in a colon fix only which member is blamed, not the wording after it.
TEST(ServerConfigTest, RefusesAnswersTheGameCouldNotRead) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"paletteData": []})", "paletteData: "},
        {R"({"paletteData": {"instruments": [{"openColors": [1]}]}})", "paletteData: "},
        {R"({"paletteData": {"instruments": [null]}})", "paletteData: instruments[0] is null"},
        {R"({"paletteData": {"instruments": [{"openColor": []}]}})",
         "paletteData: unknown member instruments[0].openColor"},
        {R"({"oneSignalSettings": {"pushInStartApp": "yes"}})", "oneSignalSettings: "},
        {R"({"oneSignalSettings": {"coloringEntriesCountToInitPush": 2.5}})",
         "oneSignalSettings: "},
        {R"({"oneSignalSettings": {"pushInStartap": true}})",
         "oneSignalSettings: unknown member pushInStartap"},
        {R"({"popupInfo": {"type": 0}})", "popupInfo: "},
        {R"({"popupInfo": [{"type": 5, "priority": 1}]})",
         "popupInfo: [0].type is not a popup kind"},
        {R"({"popupInfo": [{"type": 0, "priority": null}]})", "popupInfo: [0].priority is null"},
        {R"({"popupInstances": [{"type": 4294967296}]})", "popupInstances: "},
        {R"({"popupInstances": [{"prefabUrl": 5}]})", "popupInstances: "},
        {R"({"bundleBaseUrl": 5})", "bundleBaseUrl must be a text"},
    };
    for (const auto& [text, reason] : cases) {
        TemporaryFile file(text);
        ServerConfig config;
        std::string error;
        EXPECT_FALSE(config.Load(file.path(), error)) << text;
        // Joining the path, a colon and the reason makes sure that the reason follows the file's
        // name directly.
        EXPECT_NE(error.find(file.path() + ": " + reason), std::string::npos) << error;
    }
}

// Only the first address lacks the slash at its end. The others have it, so they must be refused
// for something else: the scheme, a percent sign, a fragment, a query, a user name or a missing
// host.
TEST(ServerConfigTest, ValidateRefusesABundleBaseThatWouldBreakTheReferenceString) {
    for (const std::string base :
         {"http://cdn.example.org/b", "ftp://cdn.example.org/", "http://cdn.example.org/50%/",
          "http://cdn.example.org/#/", "http://cdn.example.org/?a=/",
          "http://user@cdn.example.org/", "/bundles/"}) {
        ServerConfig config;
        config.bundleBaseUrl = base;
        std::string error;
        EXPECT_FALSE(config.Validate(error)) << base;
        // Position 0 means that the message opens with the name of the member at fault.
        EXPECT_EQ(error.find("bundleBaseUrl"), 0u) << error;
    }
    ServerConfig config;
    // A numeric host, a port and a path are all allowed in a base that ends in a slash.
    config.bundleBaseUrl = "http://10.0.0.2:7102/bundles/";
    std::string error;
    EXPECT_TRUE(config.Validate(error)) << error;
}

}  // namespace server
