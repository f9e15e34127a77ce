// Sends the input as it is to the running server's HTTP port over loopback and ends the
// stream: the server must answer with HTTP responses, or nothing, and close the connection.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "FuzzCheck.h"
#include "FuzzRegistry.h"
#include "engine/core/Log.h"
#include "server/GameServer.h"
#include "support/TemporaryFolder.h"

namespace {

// Long enough for a sanitizer build under load; only a server that never closes waits this long.
constexpr int kLimitMs = 30000;

class Running {
public:
    Running() {
        content_.Write("catalogue.json",
                       R"({"books": [{"bookName": "music", "pages": ["0_music"],)"
                       R"( "bundles": [{"name": "music.16x9", "version": 1, "size": 5}]}]})");
        content_.Write("Linux/music.16x9", "notes");
        server::ServerConfig config;
        config.tcpPort = 0;
        config.wsPort = 0;
        config.httpPort = 0;
        config.bindAddress = "127.0.0.1";
        config.contentDir = content_.path().string();
        server_.emplace(config);
        std::string error;
        FuzzCheck::That(server_->Start(error), "the server does not start");
    }

    int port() const { return server_->httpPort(); }

private:
    TemporaryFolder content_{"colorbook-fuzz"};
    std::optional<server::GameServer> server_;
};

// Everything the server sends until it closes; it must close within the limit.
std::string Exchange(int port, const std::string& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Each connection ends in TIME_WAIT on this side, for it ends its stream first; a few
    // hundred a second would use up the ports of one address within a minute, so the source
    // address goes round the loopback network, and its port is chosen only on connecting,
    // where a port need only be unique with the addresses, not for the whole machine.
    static uint32_t connections = 0;
    sockaddr_in source{};
    source.sin_family = AF_INET;
    source.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1 + connections++ % 250);
    const int on = 1;
    FuzzCheck::That(
        fd >= 0 && ::setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof(on)) == 0 &&
            ::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof(source)) == 0,
        "no loopback address to connect from");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        // A connect the fuzzer's timer signal cut short goes on by itself; its end is awaited.
        int error = errno;
        if (error == EINTR) {
            pollfd writable{fd, POLLOUT, 0};
            while (::poll(&writable, 1, 5000) < 0 && errno == EINTR) {
            }
            socklen_t size = sizeof(error);
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
        }
        if (error != 0) {
            std::fprintf(stderr, "connect: %s\n", std::strerror(error));
            FuzzCheck::That(false, "the HTTP port does not accept");
        }
    }
    // The server may close before it has read everything; the rest is then refused. The
    // fuzzer's timer signal may cut any call here short; it is then made again.
    for (size_t sent = 0; sent < request.size();) {
        const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        sent += static_cast<size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLimitMs);
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        const int ready = left.count() > 0 ? ::poll(&p, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        FuzzCheck::That(ready == 1, "the server neither answers nor closes the connection");
        char buffer[16384];
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        answer.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return answer;
}

void Run(std::span<const uint8_t> input) {
    static Running running;
    const std::string answer = Exchange(
        running.port(), std::string(reinterpret_cast<const char*>(input.data()), input.size()));
    FuzzCheck::That(answer.empty() || answer.starts_with("HTTP/1."),
                    "the server answers with something else than HTTP");
    // The network threads' log lines wait for the main thread.
    engine::Log::DeliverPending();
}

[[maybe_unused]] const bool registered = FuzzRegistry::Add("HttpSessionFuzz", Run);

}  // namespace
