#include <malloc.h>
#include <signal.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "server/GameServer.h"
#include "server/ServerCommandLine.h"

namespace {

// Freed frames and answers that were small enough to come from the heap stay in glibc's arenas
// until trimmed; the server gives them back once its bytes in flight have fallen this far, and
// once more a little later for what the closing links freed around them (log lines, sockets).
constexpr size_t kTrimAfterFalling = 32 * 1024 * 1024;
constexpr int kTrimAgainTicks = 5;

}  // namespace

int main(int argc, char** argv) {
    engine::Log::MarkMainThread();
    // Frame bodies and queued answers of hostile peers come and go in large blocks. A fixed
    // threshold keeps such blocks mapped on their own, so that they go back to the system when
    // freed; by default the threshold rises after the first one and the heap keeps them.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    server::ServerConfig config;
    bool help = false;
    std::string error;
    if (!server::ServerCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), config,
                                          help, error)) {
        std::fprintf(stderr, "colorbook-server: %s\n", error.c_str());
        return 2;
    }
    if (help) {
        std::fputs(server::ServerCommandLine::Usage(), stdout);
        return 0;
    }
    // Blocked before the network threads exist, so that they inherit the mask and only the
    // main thread takes the signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    server::GameServer server(config);
    if (!server.Start(error)) {
        std::fprintf(stderr, "colorbook-server: %s\n", error.c_str());
        return 1;
    }
    engine::Log::Info("colorbook-server listening on tcp " + std::to_string(server.tcpPort()) +
                      ", ws " + std::to_string(server.wsPort()) + ", http " +
                      std::to_string(server.httpPort()));
    // Messages logged on the network threads wait for the main thread to hand them on.
    const timespec tick{0, 200'000'000};
    size_t highest = 0;
    int trimAgainIn = 0;
    while (sigtimedwait(&stopSignals, nullptr, &tick) < 0) {
        engine::Log::DeliverPending();
        const size_t inFlight = server.bytesInFlight();
        highest = std::max(highest, inFlight);
        if (highest - inFlight > kTrimAfterFalling) {
            malloc_trim(0);
            highest = inFlight;
            trimAgainIn = kTrimAgainTicks;
        } else if (trimAgainIn > 0 && --trimAgainIn == 0) {
            malloc_trim(0);
        }
    }
    engine::Log::Info("colorbook-server stopping");
    server.Stop();
    engine::Log::DeliverPending();
    return 0;
}
