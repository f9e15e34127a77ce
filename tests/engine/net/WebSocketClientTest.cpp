/*
 * Runs WebSocketClient against real loopback sockets: opening, sending, closing, timeouts, pings
 * and destruction. The client works on a network thread and queues its notifications, which reach
 * the callbacks when the test calls Poll; the state, by contrast, can change between polls.
 * TestServer plays the peer on its own thread in one of three modes, and SilentListener is a peer
 * that never completes the upgrade. Recorder turns the callbacks into a list of events, and
 * PollUntil drives the client until that list, or another condition, is as expected.
 */
#include "engine/net/WebSocketClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

#include "tests/support/TestHttpServer.h"

namespace engine {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using namespace std::chrono_literals;

enum class ServerMode {
    ECHO,           // echoes every message with its type
    GREET,          // sends a text "hello", then binary "world" and "again", then echoes
    CLOSE_ON_OPEN,  // closes with 4000 "bye" right after the upgrade
};

// A loopback WebSocket server on its own thread and an ephemeral port.
class TestServer {
public:
    // An accept must be pending before the thread starts, because run returns at once when the
    // context has no work.
    explicit TestServer(ServerMode mode) : mode_(mode) {
        Accept();
        thread_ = std::thread([this] { io_.run(); });
    }
    // Once stop and join are done, no handler can run and touch the members. Handlers still
    // pending are destroyed with io_, and the sessions they hold go with them.
    ~TestServer() {
        io_.stop();
        thread_.join();
    }

    std::string Url(const std::string& host = "127.0.0.1") const {
        return "ws://" + host + ":" + std::to_string(acceptor_.local_endpoint().port());
    }
    int pings() const { return pings_; }
    bool greeted() const { return greeted_; }
    // Returns a copy made under the lock, because the server thread may be adding messages
    // meanwhile.
    std::vector<std::string> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    // One accepted connection. Each pending operation holds a shared_ptr to the session, so it
    // lives as long as something is outstanding. A handler that returns on an error starts nothing
    // new, which drops the last reference and closes the socket.
    struct Session : std::enable_shared_from_this<Session> {
        Session(TestServer& server, tcp::socket socket) : server(server), ws(std::move(socket)) {}

        void Start() {
            // This captures a plain this, since a shared_ptr stored inside ws would make the
            // session own itself and never be freed. Beast calls it from within a read, so pings
            // are counted while a read is pending. Beast sends the pong by itself.
            ws.control_callback([this](websocket::frame_type kind, beast::string_view) {
                if (kind == websocket::frame_type::ping) {
                    ++server.pings_;
                }
            });
            // Answers the client's HTTP upgrade; messages can flow once this has succeeded.
            ws.async_accept([self = shared_from_this()](beast::error_code error) {
                if (error) {
                    return;
                }
                switch (self->server.mode_) {
                    case ServerMode::ECHO:
                        self->Read();
                        break;
                    case ServerMode::GREET:
                        self->Greet({{true, "hello"}, {false, "world"}, {false, "again"}});
                        break;
                    case ServerMode::CLOSE_ON_OPEN:
                        // Codes from 4000 to 4999 are left to applications, so Beast has no name
                        // for this one and the number is cast. The empty handler keeps the session
                        // alive until the close is finished.
                        self->ws.async_close(websocket::close_reason(
                                                 static_cast<websocket::close_code>(4000), "bye"),
                                             [self](beast::error_code) {});
                        break;
                }
            });
        }

        // Sends the list one message at a time, calling itself from each write's handler, because
        // a Beast stream allows one pending write. The flag in each pair selects text (true) or
        // binary (false). Three messages make three writes; the fourth call finds the list empty,
        // sets greeted_ and starts echoing.
        void Greet(std::vector<std::pair<bool, std::string>> messages) {
            if (messages.empty()) {
                server.greeted_ = true;
                Read();
                return;
            }
            // The bytes must stay in place until the write is done, so the string lives on the
            // heap and the handler shares it.
            auto first = std::make_shared<std::string>(messages.front().second);
            ws.text(messages.front().first);
            messages.erase(messages.begin());
            // The lambda is mutable so that the rest of the list can be moved on to the next call.
            ws.async_write(net::buffer(*first),
                           [self = shared_from_this(), first, messages = std::move(messages)](
                               beast::error_code error, std::size_t) mutable {
                               if (!error) {
                                   self->Greet(std::move(messages));
                               }
                           });
        }

        // Reads one message, records it, echoes it and starts again from the write's handler.
        // Reads and echoes therefore take turns, and echoes leave in the order of arrival.
        void Read() {
            ws.async_read(buffer,
                          [self = shared_from_this()](beast::error_code error, std::size_t) {
                              if (error) {
                                  return;
                              }
                              // Recorded before the echo is sent, so a client that has its echo
                              // can count on finding the message in received().
                              self->server.Record(beast::buffers_to_string(self->buffer.data()));
                              // The echo takes the type of the message just read; without this it
                              // would use the type set by an earlier write.
                              self->ws.text(self->ws.got_text());
                              self->ws.async_write(self->buffer.data(),
                                                   [self](beast::error_code error, std::size_t) {
                                                       if (error) {
                                                           return;
                                                       }
                                                       // The echo is sent straight from this buffer, so it
                                                       // can be emptied only now. Without the clear, the
                                                       // next message would be appended to this one.
                                                       self->buffer.clear();
                                                       self->Read();
                                                   });
                          });
        }

        TestServer& server;
        websocket::stream<tcp::socket> ws;
        beast::flat_buffer buffer;
    };

    void Record(std::string message) {
        std::lock_guard lock(mutex_);
        received_.push_back(std::move(message));
    }

    // Each accept takes a single connection and then queues the next. An error ends the chain.
    void Accept() {
        acceptor_.async_accept([this](beast::error_code error, tcp::socket socket) {
            if (error) {
                return;
            }
            std::make_shared<Session>(*this, std::move(socket))->Start();
            Accept();
        });
    }

    ServerMode mode_;
    // Written on the server's thread and read by the test, hence atomic.
    std::atomic<int> pings_ = 0;
    std::atomic<bool> greeted_ = false;
    std::mutex mutex_;
    std::vector<std::string> received_;
    // Must be declared before the acceptor, which is built on it and has to be destroyed first.
    net::io_context io_;
    // Port 0 lets the system pick a free one, so tests do not collide over a fixed port.
    tcp::acceptor acceptor_{io_, {net::ip::make_address("127.0.0.1"), 0}};
    std::thread thread_;
};

// Accepts TCP connections into its backlog and never answers, so an upgrade hangs.
class SilentListener {
public:
    std::string Url() const {
        return "ws://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port());
    }

private:
    // Nothing runs this context. Connections are completed by the system's backlog alone, and no
    // code reads the upgrade request.
    net::io_context io_;
    tcp::acceptor acceptor_{io_, {net::ip::make_address("127.0.0.1"), 0}};
};

std::string ClosedPortUrl() {
    return "ws://127.0.0.1:" + std::to_string(TestHttpServer::ClosedPort());
}

WebSocketClient::Settings QuietSettings() {
    WebSocketClient::Settings settings;
    // Generous limits: a loaded CI machine may take a while to finish a handshake.
    settings.connectTimeoutMs = 5000;
    // Pings are left at their default, and the tests that need other limits change them on the
    // returned copy.
    settings.noMessageTimeoutMs = 10000;
    return settings;
}

// Records every notification as a line, and the message bodies themselves.
struct Recorder {
    // The callbacks keep a pointer to this recorder, so it must not move, and the client must not
    // be polled once the recorder is gone.
    explicit Recorder(WebSocketClient& client) {
        client.onOpen = [this] { events.push_back("open"); };
        client.onMessage = [this](std::string bytes) {
            // The size is checked and the text copied before the bytes are moved away on the next
            // line. Bodies over 16 bytes show as "(large)" to keep failure output readable.
            events.push_back("message " + (bytes.size() <= 16 ? bytes : "(large)"));
            messages.push_back(std::move(bytes));
        };
        client.onError = [this](std::string error) {
            events.push_back("error");
            errors.push_back(std::move(error));
        };
        client.onClose = [this](int code, std::string reason) {
            events.push_back("close " + std::to_string(code) + " " + reason);
        };
    }
    // Looks at the last event alone, so anything delivered after an error or a close makes this
    // false again.
    bool Ended() const {
        return !events.empty() && (events.back() == "error" || events.back().starts_with("close "));
    }

    std::vector<std::string> events;
    std::vector<std::string> messages;
    std::vector<std::string> errors;
};

// Real sockets leave no choice but to wait: polls with short pauses until done or the limit.
bool PollUntil(WebSocketClient& client, const std::function<bool()>& done,
               std::chrono::milliseconds limit = 8000ms) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        // Callbacks run inside this call, on the test's own thread, so the recorder needs no lock.
        // Polling comes before the check, so even a limit of zero polls once.
        client.Poll();
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
}

// Keeps polling for the whole span, for checks that something does not happen.
void PollFor(WebSocketClient& client, std::chrono::milliseconds span) {
    // A condition that never holds makes PollUntil use up the whole span.
    PollUntil(
        client, [] { return false; }, span);
}

TEST(WebSocketClientTest, OpensOnlyThroughPollAndEchoesBinaryMessagesInOrder) {
    TestServer server(ServerMode::ECHO);
    WebSocketClient client(server.Url(), QuietSettings());
    Recorder recorder(client);
    EXPECT_EQ(client.state(), WebSocketClient::State::CLOSED);
    client.Open();
    // The network thread may finish the handshake before the state is read; the open event
    // still waits for Poll.
    EXPECT_TRUE(client.state() == WebSocketClient::State::CONNECTING ||
                client.state() == WebSocketClient::State::OPEN);

    const auto deadline = std::chrono::steady_clock::now() + 8s;
    // This loop leaves out Poll on purpose: the state reaches OPEN through the network thread, yet
    // no event may be recorded until Poll is called.
    while (client.state() != WebSocketClient::State::OPEN &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(client.state(), WebSocketClient::State::OPEN);
    EXPECT_TRUE(recorder.events.empty());
    client.Poll();
    ASSERT_EQ(recorder.events, std::vector<std::string>{"open"});

    // The length is given because a string built from the literal alone would end at its leading
    // zero byte.
    const std::string withZeros("\0\x01\xff", 3);
    EXPECT_TRUE(client.Send("one"));
    EXPECT_TRUE(client.Send(withZeros));
    EXPECT_TRUE(client.Send("three"));
    ASSERT_TRUE(PollUntil(client, [&] { return recorder.messages.size() == 3; }));
    EXPECT_EQ(recorder.messages, (std::vector<std::string>{"one", withZeros, "three"}));
    EXPECT_EQ(client.state(), WebSocketClient::State::OPEN);
}

TEST(WebSocketClientTest, ResolvesAHostName) {
    TestServer server(ServerMode::ECHO);
    // A host name can resolve to several addresses, while the server listens on the IPv4 loopback
    // one, so the client has to reach that one.
    WebSocketClient client(server.Url("localhost"), QuietSettings());
    Recorder recorder(client);
    client.Open();
    ASSERT_TRUE(PollUntil(client, [&] { return !recorder.events.empty(); }));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"open"})
        << testing::PrintToString(recorder.errors);
}

TEST(WebSocketClientTest, CarriesAOneMebibyteMessage) {
    TestServer server(ServerMode::ECHO);
    WebSocketClient client(server.Url(), QuietSettings());
    Recorder recorder(client);
    client.Open();
    ASSERT_TRUE(PollUntil(client, [&] { return !recorder.events.empty(); }));

    std::string large(1024 * 1024, '\0');
    // The fixed seed gives the same 1048576 bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (char& byte : large) {
        byte = static_cast<char>(random());
    }
    ASSERT_TRUE(client.Send(large));
    ASSERT_TRUE(PollUntil(client, [&] { return !recorder.messages.empty(); }));
    // Compared through EXPECT_TRUE, since EXPECT_EQ would print both megabyte strings on a
    // failure.
    EXPECT_TRUE(recorder.messages[0] == large);
}

TEST(WebSocketClientTest, IgnoresTextMessages) {
    TestServer server(ServerMode::GREET);
    WebSocketClient client(server.Url(), QuietSettings());
    Recorder recorder(client);
    client.Open();
    // The text "hello" was sent first and order is kept, so if it were delivered it would stand
    // between "open" and "world" by the time both binary messages are in.
    ASSERT_TRUE(PollUntil(client, [&] { return recorder.messages.size() == 2; }));
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"open", "message world", "message again"}));
}

TEST(WebSocketClientTest, SendIsRefusedUntilOpen) {
    // The listener never answers, which holds the client in CONNECTING and leaves no race with the
    // state checks below.
    SilentListener listener;
    WebSocketClient client(listener.Url(), QuietSettings());
    EXPECT_FALSE(client.Send("early"));
    client.Open();
    EXPECT_EQ(client.state(), WebSocketClient::State::CONNECTING);
    EXPECT_FALSE(client.Send("still early"));
}

TEST(WebSocketClientTest, PeerCloseReportsItsCodeAndReason) {
    TestServer server(ServerMode::CLOSE_ON_OPEN);
    WebSocketClient client(server.Url(), QuietSettings());
    Recorder recorder(client);
    client.Open();
    // Ended also accepts an error, so the exact list below is what tells a clean close from a
    // failure.
    ASSERT_TRUE(PollUntil(client, [&] { return recorder.Ended(); }));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"open", "close 4000 bye"}));
    EXPECT_EQ(client.state(), WebSocketClient::State::CLOSED);
    EXPECT_FALSE(client.Send("late"));
}

TEST(WebSocketClientTest, CloseSendsWhatWasQueuedThenClosesNormally) {
    TestServer server(ServerMode::ECHO);
    WebSocketClient client(server.Url(), QuietSettings());
    Recorder recorder(client);
    client.Open();
    ASSERT_TRUE(PollUntil(client, [&] { return !recorder.events.empty(); }));

    EXPECT_TRUE(client.Send("last words"));
    // Close refuses new messages from here on, but the one already queued goes out before the
    // close frame.
    client.Close();
    // The network thread may finish the whole handshake before the state is read here.
    EXPECT_NE(client.state(), WebSocketClient::State::OPEN);
    EXPECT_FALSE(client.Send("too late"));
    ASSERT_TRUE(PollUntil(client, [&] { return recorder.Ended(); }));
    // The echo may or may not beat the close handshake; what was queued must have gone out.
    EXPECT_EQ(recorder.events.back(), "close 1000 ");
    EXPECT_EQ(server.received(), std::vector<std::string>{"last words"});
    EXPECT_EQ(client.state(), WebSocketClient::State::CLOSED);
}

TEST(WebSocketClientTest, CloseWhileConnectingReportsANormalClose) {
    SilentListener listener;
    WebSocketClient client(listener.Url(), QuietSettings());
    Recorder recorder(client);
    client.Open();
    // No handshake has finished, so there is no "open" event, and giving up the attempt counts as
    // a normal close rather than an error.
    client.Close();
    ASSERT_TRUE(PollUntil(client, [&] { return recorder.Ended(); }));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"close 1000 "});
}

TEST(WebSocketClientTest, ConnectFailuresReportOneErrorAndNothingElse) {
    SilentListener listener;
    struct Case {
        std::string name;
        std::string url;
        std::string errorPart;
    };
    // The first two cases fail on the network: one is refused, the other waits out the 200 ms set
    // below, which its message repeats. The others fail on the address itself; 70000, for
    // instance, is above the highest port, 65535.
    const std::vector<Case> cases = {
        {"closed port", ClosedPortUrl(), "Cannot connect to"},
        {"upgrade never answered", listener.Url(), "timed out after 200 ms"},
        {"not a ws address", "http://127.0.0.1:80", "Invalid WebSocket address"},
        {"port out of range", "ws://127.0.0.1:70000", "Invalid WebSocket address"},
        {"no host", "ws://:80/", "Invalid WebSocket address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebSocketClient::Settings settings = QuietSettings();
        settings.connectTimeoutMs = 200;
        WebSocketClient client(c.url, settings);
        Recorder recorder(client);
        const auto start = std::chrono::steady_clock::now();
        client.Open();
        ASSERT_TRUE(PollUntil(client, [&] { return recorder.Ended(); }));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3000ms);
        // Polls a little longer to catch a close or second error that might follow the first.
        PollFor(client, 30ms);
        EXPECT_EQ(recorder.events, std::vector<std::string>{"error"});
        ASSERT_EQ(recorder.errors.size(), 1u);
        EXPECT_NE(recorder.errors[0].find(c.errorPart), std::string::npos) << recorder.errors[0];
        EXPECT_EQ(client.state(), WebSocketClient::State::CLOSED);
    }
}

TEST(WebSocketClientTest, SilenceClosesAfterTheNoMessageTimeout) {
    TestServer server(ServerMode::ECHO);
    WebSocketClient::Settings settings = QuietSettings();
    settings.noMessageTimeoutMs = 150;
    WebSocketClient client(server.Url(), settings);
    Recorder recorder(client);
    // Timed from before the open: the test may see the open event late on a busy machine.
    const auto opening = std::chrono::steady_clock::now();
    client.Open();
    // The echo server sends nothing unasked, so the silence lasts from the open until the timeout.
    ASSERT_TRUE(PollUntil(client, [&] { return !recorder.events.empty(); }));

    ASSERT_TRUE(PollUntil(client, [&] { return recorder.Ended(); }));
    EXPECT_GE(std::chrono::steady_clock::now() - opening, 150ms);
    // 1006 is the code for a connection that ended without a close handshake; here the client
    // reports it itself, along with the limit that ran out.
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"open", "close 1006 No message received for 150 ms"}));
    EXPECT_EQ(server.pings(), 0);
}

TEST(WebSocketClientTest, AnsweredPingsKeepTheConnectionOpenPastTheNoMessageTimeout) {
    TestServer server(ServerMode::ECHO);
    WebSocketClient::Settings settings = QuietSettings();
    settings.ping = true;
    settings.pingIntervalMs = 50;
    settings.noMessageTimeoutMs = 500;
    WebSocketClient client(server.Url(), settings);
    Recorder recorder(client);
    client.Open();
    ASSERT_TRUE(PollUntil(client, [&] { return !recorder.events.empty(); }));

    // 1200 ms is more than twice the 500 ms limit, and nothing but pongs arrives in that time, so
    // the pongs must be what resets it. At 50 ms apart about 24 pings would fit; the check for 5
    // leaves room for a slow machine.
    PollFor(client, 1200ms);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"open"});
    EXPECT_EQ(client.state(), WebSocketClient::State::OPEN);
    EXPECT_GE(server.pings(), 5);
    EXPECT_TRUE(client.Send("still here"));
    ASSERT_TRUE(PollUntil(client, [&] { return !recorder.messages.empty(); }));
}

TEST(WebSocketClientTest, SendsFromSeveralThreadsKeepEachThreadsOrder) {
    TestServer server(ServerMode::ECHO);
    WebSocketClient client(server.Url(), QuietSettings());
    Recorder recorder(client);
    client.Open();
    ASSERT_TRUE(PollUntil(client, [&] { return !recorder.events.empty(); }));

    constexpr int kEach = 50;
    std::vector<std::thread> senders;
    for (char name : {'a', 'b'}) {
        // The name is captured by value because the loop variable is gone before the thread is
        // done with it.
        senders.emplace_back([&client, name] {
            for (int i = 0; i < kEach; ++i) {
                EXPECT_TRUE(client.Send(std::string(1, name) + std::to_string(i)));
            }
        });
    }
    // How the two threads' messages interleave is not fixed, so the test waits for the full 100
    // echoes, then sorts them by first letter and checks the order within each group.
    ASSERT_TRUE(PollUntil(client, [&] { return recorder.messages.size() == 2 * kEach; }));
    for (std::thread& sender : senders) {
        sender.join();
    }
    std::vector<std::string> a, b;
    for (const std::string& message : recorder.messages) {
        (message[0] == 'a' ? a : b).push_back(message);
    }
    // With 100 messages in total, 50 under a leave 50 for b, so both lists can be indexed in the
    // loop.
    ASSERT_EQ(a.size(), static_cast<size_t>(kEach));
    for (int i = 0; i < kEach; ++i) {
        EXPECT_EQ(a[i], "a" + std::to_string(i));
        EXPECT_EQ(b[i], "b" + std::to_string(i));
    }
}

// The game drops its transport from inside the client's own callbacks; Poll must not touch the
// client afterwards, even with more notifications in the same batch.
TEST(WebSocketClientTest, DestroyingTheClientInsideACallbackStopsDelivery) {
    TestServer server(ServerMode::GREET);
    auto client = std::make_unique<WebSocketClient>(server.Url(), QuietSettings());
    std::vector<std::string> events;
    client->onOpen = [&] { events.push_back("open"); };
    // The reset destroys the client together with this very lambda, so the event has to be
    // recorded first and nothing may use the captures afterwards.
    client->onMessage = [&](std::string bytes) {
        events.push_back(bytes);
        client.reset();
    };
    client->Open();
    const auto deadline = std::chrono::steady_clock::now() + 8s;
    // Waits without polling, so that the notifications pile up in the client's queue.
    while (!server.greeted() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    // Lets the greeting arrive, so that one Poll finds it all queued behind the open.
    std::this_thread::sleep_for(20ms);
    client->Poll();
    EXPECT_EQ(client, nullptr);
    // "again" was queued in the same batch but is never delivered, and the text "hello" was
    // dropped as usual.
    EXPECT_EQ(events, (std::vector<std::string>{"open", "world"}));
}

TEST(WebSocketClientTest, DestructionWhileConnectingDoesNotWait) {
    SilentListener listener;
    const auto start = std::chrono::steady_clock::now();
    {
        // The inner scope ends the client's life before the time is taken, so the measured span
        // includes its destructor.
        WebSocketClient client(listener.Url(), QuietSettings());
        client.Open();
    }
    // Well below the 5 s connect timeout it would otherwise wait out, with room for a busy machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
}

}  // namespace
}  // namespace engine
