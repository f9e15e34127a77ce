#include "LoopbackClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "engine/platform/Base64.h"

namespace server {

namespace {

// The steady clock does not jump when the system time is set, so deadlines computed from it hold.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

LoopbackClient::LoopbackClient(int port, const char* sourceAddress) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) {
        return;
    }
    if (sourceAddress != nullptr) {
        sockaddr_in source{};
        source.sin_family = AF_INET;
        if (::inet_pton(AF_INET, sourceAddress, &source.sin_addr) != 1 ||
            ::bind(fd_, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    // Each send is its own segment, so that a test can split a frame as it likes.
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

LoopbackClient::~LoopbackClient() {
    CloseNow();
}

void LoopbackClient::SendRaw(std::string_view bytes) {
    while (fd_ >= 0 && !bytes.empty()) {
        // A send may take only part of the bytes, so the loop goes on with the rest. MSG_NOSIGNAL
        // makes a link closed by the peer an error result here rather than a signal that would end
        // the test process.
        const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
}

void LoopbackClient::SendFrame(std::string_view body) {
    SendRaw(Frame(body));
}

void LoopbackClient::SendEnvelope(std::string_view json) {
    SendRaw(EnvelopeFrame(json));
}

void LoopbackClient::SendCommand(protocol::COMMAND_FAMILY family, int32_t command,
                                 std::string data) {
    SendEnvelope(CommandJson(family, command, std::move(data)));
}

void LoopbackClient::Login(std::string deviceId) {
    SendCommand(
        protocol::COMMAND_FAMILY::LOGIN, static_cast<int32_t>(protocol::LOGIN_COMMAND::LOGIN),
        "[\"" + deviceId + "\",\"" + deviceId + "\",\"0.1.0\",\"Linux\",\"test machine\",1,null]");
}

void LoopbackClient::ShutdownWrite() {
    if (fd_ >= 0) {
        ::shutdown(fd_, SHUT_WR);
    }
}

void LoopbackClient::LimitReceiveBuffer(int bytes) {
    if (fd_ >= 0) {
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    }
}

void LoopbackClient::CloseNow() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool LoopbackClient::Fill(int64_t deadlineMs) {
    if (fd_ < 0 || ended_) {
        return false;
    }
    pollfd waiting{fd_, POLLIN, 0};
    const int64_t left = deadlineMs - NowMs();
    // A deadline already past becomes a wait of 0, which still picks up bytes that have arrived. A
    // negative value would make poll wait without limit.
    if (::poll(&waiting, 1, static_cast<int>(left > 0 ? left : 0)) <= 0) {
        return false;
    }
    char buffer[65536];
    const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
    // Zero is the orderly end of the stream and a negative value an error. Both set the flag,
    // which is how callers tell an ended link from a time-out.
    if (got <= 0) {
        ended_ = true;
        return false;
    }
    received_.append(buffer, static_cast<size_t>(got));
    return true;
}

std::optional<std::string> LoopbackClient::ReadRaw(size_t size, int timeoutMs) {
    const int64_t deadline = NowMs() + timeoutMs;
    // When this gives up, the bytes received so far stay in the buffer, so a later read can still
    // use them.
    while (received_.size() < size) {
        if (!Fill(deadline)) {
            return std::nullopt;
        }
    }
    std::string bytes = received_.substr(0, size);
    received_.erase(0, size);
    return bytes;
}

std::optional<std::string> LoopbackClient::ReadUntil(std::string_view marker, int timeoutMs) {
    const int64_t deadline = NowMs() + timeoutMs;
    size_t found;
    // Searches the whole buffer again after each receive, because a marker can arrive split over
    // two of them.
    while ((found = received_.find(marker)) == std::string::npos) {
        if (!Fill(deadline)) {
            return std::nullopt;
        }
    }
    // All of these bytes are in the buffer already, so the read never has to wait.
    return ReadRaw(found + marker.size(), 0);
}

std::optional<std::string> LoopbackClient::ReadFrame(int timeoutMs) {
    const int64_t deadline = NowMs() + timeoutMs;
    for (;;) {
        // The time left is worked out anew for each header, so a stream of keep-alives cannot push
        // the deadline back.
        const int64_t left = deadline - NowMs();
        const std::optional<std::string> header = ReadRaw(3, static_cast<int>(left > 0 ? left : 0));
        if (!header) {
            return std::nullopt;
        }
        // The most significant byte comes first: 00 01 02 gives 256 + 2 = 258. Going through
        // uint8_t keeps a byte such as ff at 255 where plain char is signed.
        const size_t length = size_t{static_cast<uint8_t>((*header)[0])} << 16 |
                              size_t{static_cast<uint8_t>((*header)[1])} << 8 |
                              size_t{static_cast<uint8_t>((*header)[2])};
        if (length > 0) {
            // The body gets a full wait of its own, so the whole call can take longer than
            // timeoutMs.
            return ReadRaw(length, kWaitMs);
        }
    }
}

std::optional<protocol::ServerCommandView> LoopbackClient::ReadCommand(int timeoutMs) {
    const std::optional<std::string> body = ReadFrame(timeoutMs);
    if (!body) {
        return std::nullopt;
    }
    const std::optional<std::string> text = engine::Base64::Decode(*body);
    if (!text) {
        return std::nullopt;
    }
    return protocol::ServerCommandView::FromJson(*text);
}

bool LoopbackClient::WaitClosed(int timeoutMs) {
    const int64_t deadline = NowMs() + timeoutMs;
    while (!ended_) {
        received_.clear();
        // Fill also returns false when the stream ends, and only the flag tells that apart from a
        // time-out. After CloseNow the flag may still be unset, and then the result is false at
        // once.
        if (!Fill(deadline) && !ended_) {
            return false;
        }
    }
    // As a client does at the end of the stream, so the server need not wait for it.
    CloseNow();
    return true;
}

// Writes the length in three bytes, so a body must be shorter than 16777216 bytes. An empty body
// gives three zero bytes, which ReadFrame skips as a keep-alive.
std::string LoopbackClient::Frame(std::string_view body) {
    std::string frame;
    frame += static_cast<char>(body.size() >> 16 & 0xff);
    frame += static_cast<char>(body.size() >> 8 & 0xff);
    frame += static_cast<char>(body.size() & 0xff);
    frame.append(body);
    return frame;
}

std::string LoopbackClient::EnvelopeFrame(std::string_view json) {
    return Frame(engine::Base64::Encode(json));
}

std::string LoopbackClient::CommandJson(protocol::COMMAND_FAMILY family, int32_t command,
                                        std::string data) {
    protocol::ServerCommandView view(family, command);
    view.data = std::move(data);
    return view.ToJson();
}

}  // namespace server
