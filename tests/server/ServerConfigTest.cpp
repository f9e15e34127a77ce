#include "server/ServerConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TemporaryFile.h"

TEST(ServerConfigTest, LoadsEveryMemberAndKeepsDefaultsForTheRest) {
    TemporaryFile file(R"({"tcpPort": 9000, "wsPort": 0, "bindAddress": "127.0.0.1",
        "contentDir": "/srv/content", "db": "/srv/db.sqlite", "maxLinks": 3,
        "silenceTimeoutMs": 200, "keepAliveMs": 50, "maxBodyBytes": 1024, "tutorial": false,
        "helper": false, "needUpdate": true, "updateUrl": "https://example.org",
        "showChildDataPopup": true, "localization": "text", "unknown": [1], "httpPort": null})");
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
}

TEST(ServerConfigTest, RefusesFilesItCannotUse) {
    const std::vector<std::string> texts = {
        "not json",
        "[1, 2]",
        R"({"tcpPort": 1.5})",
        R"({"tcpPort": 4294967296})",
        R"({"maxLinks": -1})",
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

TEST(ServerConfigTest, ValidateRefusesValuesTheServerCannotRunWith) {
    std::string error;
    EXPECT_TRUE(ServerConfig{}.Validate(error));
    const std::vector<void (*)(ServerConfig&)> breakages = {
        [](ServerConfig& c) { c.tcpPort = 65536; },
        [](ServerConfig& c) { c.httpPort = -1; },
        [](ServerConfig& c) { c.bindAddress = ""; },
        [](ServerConfig& c) { c.maxLinks = 0; },
        [](ServerConfig& c) { c.silenceTimeoutMs = 0; },
        [](ServerConfig& c) { c.keepAliveMs = -5; },
        [](ServerConfig& c) { c.maxBodyBytes = 0; },
        [](ServerConfig& c) { c.maxBodyBytes = 16777216; },
    };
    for (size_t i = 0; i < breakages.size(); ++i) {
        ServerConfig config;
        breakages[i](config);
        error.clear();
        EXPECT_FALSE(config.Validate(error)) << "breakage " << i;
        EXPECT_FALSE(error.empty());
    }
}
