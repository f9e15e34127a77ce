/*
 * Feeds argument lists to ServerCommandLine::Parse and judges it by its return value, the help
 * flag, the config it fills and the one-line error it gives, with config files written to disk
 * through TemporaryFile.
 */
#include "server/ServerCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TemporaryFile.h"

namespace server {

// Here --tcp-port stands before --config and --db after it; applying the arguments strictly from
// left to right would let the file's 9000 replace the 0.
TEST(ServerCommandLineTest, OptionsOverrideTheConfigFileWhereverTheyStand) {
    TemporaryFile file(R"({"tcpPort": 9000, "wsPort": 9001, "db": "from-file", "helper": false})");
    ServerConfig config;
    // Starts as true so that Parse is seen to clear it.
    bool help = true;
    std::string error;
    ASSERT_TRUE(ServerCommandLine::Parse({"--tcp-port", "0", "--config", file.path(), "--db",
                                          "server.db", "--content-dir", "content"},
                                         config, help, error))
        << error;
    EXPECT_FALSE(help);
    EXPECT_EQ(config.tcpPort, 0);
    EXPECT_EQ(config.wsPort, 9001);
    // Neither the file nor an option sets this port, so the default stays.
    EXPECT_EQ(config.httpPort, 7102);
    EXPECT_EQ(config.db, "server.db");
    EXPECT_EQ(config.contentDir, "content");
    EXPECT_FALSE(config.helper);
}

TEST(ServerCommandLineTest, HelpNeedsNothingElse) {
    ServerConfig config;
    bool help = false;
    std::string error;
    ASSERT_TRUE(ServerCommandLine::Parse({"--help"}, config, help, error));
    EXPECT_TRUE(help);
    EXPECT_NE(std::string(ServerCommandLine::Usage()).find("--content-dir DIR"), std::string::npos);
}

TEST(ServerCommandLineTest, RefusesBadArgumentsWithAOneLineReason) {
    // Well-formed JSON holding a value the server cannot run with, so being able to read the file
    // is not enough to accept it.
    TemporaryFile unusable(R"({"maxLinks": 0})");
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"serve"},
        {"--tcp-port"},
        {"--tcp-port", "70000"},
        {"--ws-port", "-1"},
        {"--http-port", "80x"},
        {"--db", ""},
        {"--content-dir", ""},
        {"--config", "/nonexistent/colorbook.json"},
        {"--config", unusable.path()},
    };
    for (const std::vector<std::string>& args : bad) {
        ServerConfig config;
        bool help = false;
        std::string error;
        EXPECT_FALSE(ServerCommandLine::Parse(args, config, help, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

}  // namespace server
