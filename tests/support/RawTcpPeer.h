#pragma once
// A hand-driven TCP peer on a loopback port: accepts one link and sends or reads raw bytes,
// so tests can play a server that misbehaves in exact ways.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

class RawTcpPeer {
public:
    RawTcpPeer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        // The zeroed port makes the system pick a free one, which getsockname reads back below.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(listener_, 4);
        socklen_t size = sizeof(address);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~RawTcpPeer() {
        CloseLink();
        ::close(listener_);
    }
    RawTcpPeer(const RawTcpPeer&) = delete;
    RawTcpPeer& operator=(const RawTcpPeer&) = delete;

    int port() const { return port_; }

    // Waits up to the limit for the client to connect. A signal (a fuzzer's timer) may cut a
    // wait short; the wait then goes on.
    bool Accept(int timeoutMs = 3000) {
        pollfd p{listener_, POLLIN, 0};
        int ready;
        while ((ready = ::poll(&p, 1, timeoutMs)) < 0 && errno == EINTR) {
        }
        if (ready != 1) {
            return false;
        }
        link_ = ::accept(listener_, nullptr, nullptr);
        int on = 1;
        ::setsockopt(link_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        return link_ >= 0;
    }

    // All of it, unless the link fails.
    void SendRaw(const std::string& bytes) {
        for (size_t sent = 0; sent < bytes.size();) {
            const ssize_t n = ::send(link_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return;
            }
            sent += static_cast<size_t>(n);
        }
    }

    // Puts the body's length in three bytes before it, high byte first: 300 bytes give 0x00, 0x01,
    // 0x2c. A length above 0xffffff does not fit.
    static std::string Frame(const std::string& body) {
        std::string frame;
        frame += static_cast<char>((body.size() >> 16) & 0xff);
        frame += static_cast<char>((body.size() >> 8) & 0xff);
        frame += static_cast<char>(body.size() & 0xff);
        return frame + body;
    }

    // Reads whatever arrives within the limit.
    std::string Receive(int timeoutMs) {
        std::string got;
        char buffer[65536];
        pollfd p{link_, POLLIN, 0};
        while (::poll(&p, 1, timeoutMs) == 1) {
            ssize_t n = ::recv(link_, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                break;
            }
            got.append(buffer, static_cast<size_t>(n));
            // Once something has arrived, 20 ms of silence ends the read instead of another full
            // wait.
            timeoutMs = 20;
        }
        return got;
    }

    // Ends the stream after what was sent, so that the client reads every byte before the end;
    // closing instead could reset the link while bytes are still on their way.
    void ShutdownWrite() { ::shutdown(link_, SHUT_WR); }

    void CloseLink() {
        if (link_ >= 0) {
            ::close(link_);
            // The -1 keeps the destructor from closing the same descriptor number a second time.
            link_ = -1;
        }
    }

private:
    int listener_ = -1;
    int link_ = -1;
    int port_ = 0;
};
