/*
 * Runs a real server on loopback for each hostile input and checks that only the link that sent it
 * suffers. A table of cases supplies the bytes to send, the number of replies they earn and how
 * the link should end. Two clients connect each time: one plays the case, the other stays
 * well-behaved and must still be able to log in afterwards. Limits are set per case through the
 * server's configuration, before the server starts.
 */
#include "server/TcpLink.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LoopbackClient.h"
#include "RunningServer.h"
#include "engine/platform/Base64.h"

namespace server {

namespace {

// Three zero bytes are a frame header that states a length of 0, so no body follows.
const std::string kKeepAlive(3, '\0');

// Gives the bytes of one whole frame instead of sending them, so that the cases can join, cut and
// surround them.
std::string Request(protocol::DEV_COMMAND command) {
    return LoopbackClient::EnvelopeFrame(
        LoopbackClient::CommandJson(protocol::COMMAND_FAMILY::DEV, static_cast<int32_t>(command)));
}

// KEPT means the link still answers, CLOSED that the client sees the server end it, and PEER_GONE
// that the client closed its own socket and only the server's link count can tell.
enum class Outcome { KEPT, CLOSED, PEER_GONE };

struct HostileCase {
    const char* name;
    std::function<void(LoopbackClient&)> send;
    // TUTORIAL requests the link answers before the outcome shows.
    int answers;
    Outcome outcome;
    // 0xffffff, the largest length three header bytes can state, so no header exceeds the default
    // limit.
    size_t maxBodyBytes = 16777215;
    int silenceTimeoutMs = 62000;
};

std::vector<HostileCase> HostileCases() {
    // The cases capture this by value because they are returned and run after this local is gone.
    const std::string tutorial = Request(protocol::DEV_COMMAND::TUTORIAL);
    return {
        {"body not Base64", [](auto& c) { c.SendFrame("@@@@"); }, 0, Outcome::CLOSED},
        {"Base64 of invalid UTF-8",
         [](auto& c) {
             // The byte 0xff never occurs in UTF-8, while the Base64 around it is well formed, so
             // decoding succeeds and the text is what fails.
             c.SendFrame(engine::Base64::Encode(
                 "{\"commandFamily\":8,\"command\":8016,\"data\":\"\xff\"}"));
         },
         0, Outcome::CLOSED},
        {"not JSON", [](auto& c) { c.SendFrame(engine::Base64::Encode("hello")); }, 0,
         Outcome::CLOSED},
        {"JSON that is no envelope", [](auto& c) { c.SendEnvelope("{\"commandFamily\":8}"); }, 0,
         Outcome::CLOSED},
        {"unknown family",
         [](auto& c) { c.SendCommand(static_cast<protocol::COMMAND_FAMILY>(4), 1); }, 0,
         Outcome::KEPT},
        {"unknown command", [](auto& c) { c.SendCommand(protocol::COMMAND_FAMILY::DEV, 9999); }, 0,
         Outcome::KEPT},
        {"keep-alives around a frame",
         [=](auto& c) { c.SendRaw(kKeepAlive + tutorial + kKeepAlive); }, 1, Outcome::KEPT},
        {"a frame in 1-byte segments",
         [=](auto& c) {
             for (char byte : tutorial) {
                 c.SendRaw(std::string(1, byte));
             }
         },
         1, Outcome::KEPT},
        {"two frames in one segment", [=](auto& c) { c.SendRaw(tutorial + tutorial); }, 2,
         Outcome::KEPT},
        {"a request, then garbage in the same segment",
         [=](auto& c) { c.SendRaw(tutorial + LoopbackClient::Frame("@@@@") + tutorial); }, 1,
         Outcome::CLOSED},
        {"a header over the limit", [](auto& c) { c.SendRaw(std::string("\x00\x04\x01", 3)); }, 0,
         Outcome::CLOSED, 1024},
        {"the largest header, then silence", [](auto& c) { c.SendRaw("\xff\xff\xff"); }, 0,
         Outcome::CLOSED, 16777215, 300},
        {"peer closing mid-frame",
         [](auto& c) {
             // The explicit length keeps the leading zero bytes, at which a plain literal would
             // end. The header announces 0x64 = 100 bytes and 10 follow, so 90 are missing when
             // the client closes.
             c.SendRaw(std::string("\x00\x00\x64", 3) + "0123456789");
             c.CloseNow();
         },
         0, Outcome::PEER_GONE},
        {"peer ending its side mid-header",
         [](auto& c) {
             // One of three header bytes. Only the sending side is shut, so the client can still
             // watch the server close, unlike after CloseNow.
             c.SendRaw(std::string("\x00", 1));
             c.ShutdownWrite();
         },
         0, Outcome::CLOSED},
    };
}

// Waits in short steps on the healthy link's socket, sending it keep-alives meanwhile, so that
// a short silence limit does not end it while the other link is being watched.
bool WhileKeptAlive(LoopbackClient& healthy, const std::function<bool()>& done) {
    // At 20 ms a step this gives up after about 3 seconds, and the keep-alives come far more often
    // than the shortest silence limit in the table, 300 ms.
    for (int step = 0; step < 150; ++step) {
        if (done()) {
            return true;
        }
        healthy.SendRaw(kKeepAlive);
        if (healthy.ReadFrame(20)) {
            ADD_FAILURE() << "the healthy link heard something unasked";
        }
    }
    return done();
}

}  // namespace

TEST(ServerTcpLinkTest, HostileInputEndsOnlyTheOffendingLink) {
    for (const HostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.name);
        ServerConfig config = RunningServer::LoopbackConfig();
        config.maxBodyBytes = c.maxBodyBytes;
        config.silenceTimeoutMs = c.silenceTimeoutMs;
        RunningServer running(config);
        LoopbackClient healthy(running.server.tcpPort());
        LoopbackClient hostile(running.server.tcpPort());
        // Takes the message each link gets unasked on connecting. Left unread, it would pass for
        // an answer below and count as unasked traffic in WhileKeptAlive.
        ASSERT_TRUE(healthy.ReadCommand());
        ASSERT_TRUE(hostile.ReadCommand());

        c.send(hostile);
        for (int i = 0; i < c.answers; ++i) {
            const std::optional<protocol::ServerCommandView> answer = hostile.ReadCommand();
            ASSERT_TRUE(answer) << "answer " << i;
            EXPECT_EQ(answer->command, static_cast<int32_t>(protocol::DEV_COMMAND::TUTORIAL));
            EXPECT_EQ(answer->data, "true");
        }
        switch (c.outcome) {
            case Outcome::KEPT: {
                // A different command from the one in the cases, so its reply cannot be mistaken
                // for a late TUTORIAL answer.
                hostile.SendRaw(Request(protocol::DEV_COMMAND::HELPER));
                const std::optional<protocol::ServerCommandView> answer = hostile.ReadCommand();
                ASSERT_TRUE(answer);
                EXPECT_EQ(answer->command, static_cast<int32_t>(protocol::DEV_COMMAND::HELPER));
                break;
            }
            case Outcome::CLOSED:
                // WaitClosed only polls here; the waiting happens in WhileKeptAlive.
                EXPECT_TRUE(WhileKeptAlive(healthy, [&] { return hostile.WaitClosed(0); }));
                break;
            case Outcome::PEER_GONE:
                break;
        }
        if (c.outcome != Outcome::KEPT) {
            // Two links were open, so 1 means that the server has dropped just the offending one.
            // It is polled because the server notices a departed peer in its own time.
            EXPECT_TRUE(WhileKeptAlive(healthy, [&] { return running.server.openLinks() == 1; }));
        }
        healthy.Login("healthy-device");
        const std::optional<protocol::ServerCommandView> login = healthy.ReadCommand();
        ASSERT_TRUE(login);
        EXPECT_EQ(login->command, static_cast<int32_t>(protocol::USER_COMMAND::LOGIN_SUCCESS));
    }
}

}  // namespace server
