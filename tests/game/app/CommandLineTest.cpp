/*
 * Hands argument lists straight to CommandLine::Parse and checks either the LaunchOptions it fills
 * or the error it gives. One long list covers the kinds of value together, and a table holds
 * inputs that must be refused. The lists begin with the first option, without a program name.
 */
#include "game/app/CommandLine.h"

#include <gtest/gtest.h>

namespace game {

namespace {

TEST(CommandLineTest, ReadsValuesOfEveryKind) {
    LaunchOptions o;
    std::string error;
    // --screenshot appears twice and both entries are kept in the order given. A value such as
    // "9:/tmp/b.png" splits into frame 9 and the path after the colon.
    ASSERT_TRUE(CommandLine::Parse(
        {"--headless", "--server",       "example.org:4000", "--transport",  "ws",
         "--screen",   "1024x768",       "--fixed-dt",       "0.02",         "--frames",
         "10",         "--screenshot",   "3:/tmp/a.png",     "--screenshot", "9:/tmp/b.png",
         "--ui-dump",  "4:/tmp/ui.json", "--dev-build",      "--monkey",     "4294967295"},
        o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_FALSE(o.localServer);
    EXPECT_EQ(o.serverHost, "example.org");
    EXPECT_EQ(o.serverPort, 4000);
    EXPECT_EQ(o.transport, "ws");
    EXPECT_EQ(o.screenWidth, 1024);
    EXPECT_EQ(o.screenHeight, 768);
    EXPECT_DOUBLE_EQ(*o.fixedDt, 0.02);
    EXPECT_EQ(o.frames, 10);
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[1].frame, 9);
    EXPECT_EQ(o.screenshots[1].path, "/tmp/b.png");
    ASSERT_EQ(o.uiDumps.size(), 1u);
    EXPECT_EQ(o.uiDumps[0].frame, 4);
    EXPECT_EQ(o.uiDumps[0].path, "/tmp/ui.json");
    EXPECT_TRUE(o.devBuild);
    // The largest value 32 unsigned bits can hold; the refused cases below include the next one
    // up, 4294967296.
    EXPECT_EQ(o.monkeySeed, 4294967295u);
}

TEST(CommandLineTest, ServerAcceptsLocalAndBracketedIpv6) {
    LaunchOptions o;
    std::string error;
    // The brackets separate the colons of the address from the one before the port, and they are
    // not part of the host.
    ASSERT_TRUE(CommandLine::Parse({"--server", "[::1]:7000"}, o, error));
    EXPECT_EQ(o.serverHost, "::1");
    ASSERT_TRUE(CommandLine::Parse({"--server", "local"}, o, error));
    EXPECT_TRUE(o.localServer);
}

TEST(CommandLineTest, RefusesBadInputWithAReason) {
    // Each row breaks one rule: an unknown option, a missing or empty value, text or trailing
    // letters where a number belongs, a value out of range, or one half of a pair left out.
    const std::vector<std::vector<std::string>> cases = {
        {"--nope"},
        {"--frames"},
        {"--frames", "ten"},
        {"--fixed-dt", "-1"},
        {"--fixed-dt", "nan"},
        {"--screen", "0x5"},
        {"--server", ":80"},
        {"--server", "h:0"},
        {"--dpi", "1e3"},
        {"--log-level", ""},
        {"--screenshot", "5:"},
        {"--data-dir", ""},
        {"--ui-dump", "ui.json"},
        {"--ui-dump", "-1:ui.json"},
        {"--monkey", "-1"},
        {"--monkey", "4294967296"},
        {"--monkey", "7x"},
    };
    for (const auto& args : cases) {
        // Fresh for every row, so an error left by one case cannot satisfy the check of the next.
        LaunchOptions o;
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
        // The reason has to fit on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

}  // namespace

}  // namespace game
