// Loopback round trips through each transport at 60 frames a second (a switch request to the
// reference server and its answer reaching a bus handler on the main thread), against a raw
// blocking TCP echo of the same bytes; and the throughput of 10,000 small envelopes from a
// server to the client.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Base64.h"
#include "game/core/Messenger.h"
#include "game/events/CommandEvents.h"
#include "game/events/ConnectionEvent.h"
#include "game/net/Connection.h"
#include "game/net/DevBuffer.h"
#include "server/GameServer.h"

using namespace game;
using namespace server;

namespace {

using Clock = std::chrono::steady_clock;
// One frame at 60 a second, rounded to whole microseconds.
constexpr auto kFrame = std::chrono::microseconds(16667);

// Takes the samples in seconds, by value so that sorting leaves the caller's order alone, and
// reports milliseconds. The index is rounded down: 200 samples give entries 100 and 198, while 60
// samples give 30 and 59, so there the p99 is the slowest sample.
void ReportPercentiles(benchmark::State& state, std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    if (samples.empty()) {
        return;
    }
    state.counters["p50_ms"] = samples[samples.size() / 2] * 1000;
    state.counters["p99_ms"] = samples[samples.size() * 99 / 100] * 1000;
}

// Opens a loopback listener for a single peer. The zeroed address leaves the port at 0, so the
// system picks one, and getsockname reads it back for the caller, who also has to close the
// descriptor.
int Listen(int& port) {
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::listen(listener, 1);
    socklen_t size = sizeof(address);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
    return listener;
}

int Dial(int port) {
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    // Turns off Nagle's algorithm, so a small request leaves at once and is not held back to be
    // joined with later bytes.
    int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    return socket;
}

// Puts the body's length in front as three bytes, highest first: a body of 300 bytes starts with
// 0, 1, 44. Three bytes can express at most 16,777,215.
std::string Frame(const std::string& body) {
    std::string frame{static_cast<char>(body.size() >> 16), static_cast<char>(body.size() >> 8),
                      static_cast<char>(body.size())};
    return frame + body;
}

// The game's side: the start scene's connection, stepped at 60 frames a second.
class Client {
public:
    // Returns only once CONNECT_SUCCESS has been heard, so whoever builds a Client needs a
    // listening server first and can send right after.
    Client(CONNECTION_TYPE type, int port) {
        // Starts from an empty messenger, so no handler of an earlier client hears this one's
        // events.
        MessengerInternal::Reset();
        auto* object = engine::GameObject::Create("Connection");
        // Inactive while the component is added and its fields are filled in, so the type, address
        // and port are in place when the object is activated.
        object->SetActive(false);
        connection_ = object->AddComponent<Connection>();
        connection_->ConnectionType = type;
        connection_->serverIp = "127.0.0.1";
        connection_->serverPort = port;
        connection_->pingServer = true;
        object->SetActive(true);
        // All listeners are in place before the broadcast that asks for the connection, so no
        // event it leads to can come too early to be heard.
        Messenger<>::AddListener(protocol::LOGIN_COMMAND::CONNECT_SUCCESS,
                                 [this] { ready_ = true; });
        Messenger<bool>::AddListener(protocol::DEV_COMMAND::TUTORIAL, [this](const bool&) {
            ++answers;
            answeredAt = Clock::now();
        });
        // Counts the envelopes of the throughput run. It shares the counter with the switch
        // answers, but leaves answeredAt alone.
        Messenger<int32_t>::AddListener(protocol::USER_COMMAND::UPDATE_USER_ID,
                                        [this](const int32_t&) { ++answers; });
        Messenger<>::Broadcast(CONNECTION_EVENT::CREATE_CONNECTION);
        next_ = Clock::now();
        while (!ready_) {
            Frame();
        }
    }
    // The handlers hold a pointer to this object, so they are dropped before its members go.
    ~Client() { MessengerInternal::Reset(); }

    // One step of the application, then sleep until the frame's deadline. The deadline moves by a
    // fixed amount and not from the current time, so a late frame shortens the next sleep, and a
    // deadline already past means no sleep at all.
    void Frame() {
        app_.Step(1.0 / 60);
        next_ += kFrame;
        std::this_thread::sleep_until(next_);
    }

    int answers = 0;
    Clock::time_point answeredAt;

private:
    // Members are built before the constructor's body runs, so the application exists by the time
    // the body creates the connection's object.
    engine::Application app_;
    Connection* connection_ = nullptr;
    bool ready_ = false;
    Clock::time_point next_;
};

void RoundTrip(benchmark::State& state, CONNECTION_TYPE type) {
    ServerConfig config;
    config.bindAddress = "127.0.0.1";
    config.tcpPort = config.wsPort = config.httpPort = 0;
    GameServer server(config);
    std::string error;
    if (!server.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The client is declared after the server and so is destroyed first, while the server is still
    // there.
    Client client(type, type == CONNECTION_TYPE::WEB_SOCKET ? server.wsPort() : server.tcpPort());
    std::vector<double> samples;
    for (auto _ : state) {
        // The count is noted before the request goes out, so the loop ends on the next answer,
        // whichever frame brings it. An answer handled in the first step costs only that step;
        // each further step adds about 16.7 ms of frame pacing.
        int before = client.answers;
        auto start = Clock::now();
        DevBuffer::GetTutorialSettings();
        while (client.answers == before) {
            client.Frame();
        }
        // The handler's moment, not the end of the frame's sleep.
        double seconds = std::chrono::duration<double>(client.answeredAt - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    ReportPercentiles(state, samples);
}

void RoundTripTcpTransport(benchmark::State& state) {
    RoundTrip(state, CONNECTION_TYPE::IP_SOCKET);
}
void RoundTripWebSocketTransport(benchmark::State& state) {
    RoundTrip(state, CONNECTION_TYPE::WEB_SOCKET);
}

void RoundTripRawBlockingEcho(benchmark::State& state) {
    int port = 0;
    int listener = Listen(port);
    // Serves one link and sends back whatever it reads. The loop ends when recv reports the other
    // end closed, so the socket below has to be closed before the thread is joined.
    std::thread echo([listener] {
        int link = ::accept(listener, nullptr, nullptr);
        char buffer[4096];
        ssize_t n;
        while ((n = ::recv(link, buffer, sizeof(buffer), 0)) > 0) {
            ::send(link, buffer, static_cast<size_t>(n), MSG_NOSIGNAL);
        }
        ::close(link);
    });
    int socket = Dial(port);
    std::string request =
        Frame(engine::Base64::Encode(R"({"commandFamily":8,"command":8016,"data":""})"));
    std::vector<double> samples;
    std::string reply(request.size(), '\0');
    for (auto _ : state) {
        auto start = Clock::now();
        ::send(socket, request.data(), request.size(), MSG_NOSIGNAL);
        size_t got = 0;
        // TCP may deliver the echo in pieces, so reading goes on until as many bytes have come
        // back as were sent.
        while (got < reply.size()) {
            got += static_cast<size_t>(
                std::max<ssize_t>(0, ::recv(socket, reply.data() + got, reply.size() - got, 0)));
        }
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    ::close(socket);
    echo.join();
    ::close(listener);
    ReportPercentiles(state, samples);
}

void ThroughputTcpTransport(benchmark::State& state) {
    constexpr int kEnvelopes = 10000;
    // Built once before the timed loop, so encoding the 10,000 envelopes is not measured. The
    // thread borrows it by reference and is joined before it goes.
    std::string burst;
    for (int i = 0; i < kEnvelopes; ++i) {
        burst += Frame(engine::Base64::Encode(R"({"commandFamily":1,"command":1007,"data":")" +
                                              std::to_string(i) + "\"}"));
    }
    for (auto _ : state) {
        int port = 0;
        int listener = Listen(port);
        std::thread server([listener, &burst] {
            int link = ::accept(listener, nullptr, nullptr);
            // Goes out ahead of the burst, in the same send. The Client constructor waits for its
            // connect event before it returns.
            std::string hello =
                Frame(engine::Base64::Encode(R"({"commandFamily":0,"command":3,"data":""})"));
            ::send(link, (hello + burst).data(), hello.size() + burst.size(), MSG_NOSIGNAL);
            char sink[4096];
            // Keeps the link open and throws away what the client sends, until the client's end
            // closes.
            while (::recv(link, sink, sizeof(sink), 0) > 0) {
            }
            ::close(link);
        });
        {
            // The inner scope destroys the client before the join: the thread sits in recv until
            // the link ends, so joining with the client still alive would wait forever.
            Client client(CONNECTION_TYPE::IP_SOCKET, port);
            auto start = Clock::now();
            int frames = 0;
            // Runs whole frames, so the time includes their pacing. If ten frames were needed,
            // about 167 ms, the rate would come out near 60,000 envelopes a second.
            while (client.answers < kEnvelopes) {
                client.Frame();
                ++frames;
            }
            double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            state.SetIterationTime(seconds);
            state.counters["envelopes_per_s"] = kEnvelopes / seconds;
            state.counters["frames"] = frames;
        }
        server.join();
        ::close(listener);
    }
}

// Manual time makes the library use the seconds handed to SetIterationTime, which leaves out the
// set-up and, for the transports, the rest of the frame after the answer.
BENCHMARK(RoundTripRawBlockingEcho)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RoundTripTcpTransport)->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RoundTripWebSocketTransport)
    ->Iterations(60)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ThroughputTcpTransport)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Log lines on the console would mix with the results and cost time in the measured frames.
    engine::Log::SetConsole(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
