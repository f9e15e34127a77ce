/*
 * Carries message bodies over TCP between background threads and the main thread. CreateConnection
 * starts a detached connect thread, which starts the in and out workers once the socket is up.
 * Outgoing bodies wait in sendData until the out worker frames them; incoming ones wait in
 * receiveData until the receive routine takes them on its next frame. All of them share one Link.
 * An error in any thread is held there and closes the link, and the routine then reports the
 * remaining bodies, the errors and the closure, in that order.
 */
#include "game/net/IPSocketServerConnection.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/RoutineWait.h"
#include "game/core/ArgumentOutOfRangeException.h"

namespace game {

namespace {

constexpr size_t kBufferSize = 16384;

// Steady time in units of 100 ns, so pingSleep compares directly: one second is 1,000,000,000 ns /
// 100 = 10,000,000 ticks. Changes to the wall clock do not affect it.
int64_t NowTicks() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count() / 100;
}

std::string SystemError(const std::string& what) {
    // Reads errno, so it must run before any other system call can overwrite it.
    return what + ": " + std::strerror(errno);
}

// A worker step met Close: the worker ends without reporting anything.
struct Interrupted {};

}  // namespace

// Everything the threads share. The threads hold it by shared pointer, so it outlives the
// transport object if a thread is still finishing.
struct IPSocketServerConnection::Link {
    // Guards the closing decision together with fd and the two thread handles. The workers read fd
    // without it, which works because fd is set before they start and is not changed afterwards.
    std::mutex closeLock;
    std::atomic<bool> close = false;
    // Set once every closing step has run; the receive routine waits for it to report.
    std::atomic<bool> closeDone = false;
    // The transport was destroyed: nothing more may reach the bus.
    std::atomic<bool> abandoned = false;
    int fd = -1;
    std::thread inThread;
    std::thread outThread;
    std::atomic<bool> opened = false;
    bool openReported = false;

    std::mutex sendMutex;
    std::deque<std::string> sendData;
    std::condition_variable wake;
    // Starts counting when the link is created, not when it connects: after a connect of more than
    // a second with nothing queued, the out worker's first pass sends a keep-alive at once.
    std::atomic<int64_t> lastSend = NowTicks();

    // A spin lock around receiveData: 0 is free, 1 is taken, and whoever gets 0 back from the
    // exchange owns it. m_run tells the reader, without taking the lock, that bodies are waiting.
    std::atomic<int> m_lock = 0;
    std::atomic<bool> m_run = false;
    std::deque<std::string> receiveData;

    std::mutex errorMutex;
    std::vector<std::string> errors;

    ~Link() {
        // The descriptor is released only here, when the last share of the link goes. Close merely
        // shuts the socket down, so no thread can be left using a descriptor number that the
        // system has handed out again.
        if (fd >= 0) {
            ::close(fd);
        }
    }

    void Hold(const std::string& error) {
        std::lock_guard lock(errorMutex);
        errors.push_back(error);
    }

    std::vector<std::string> TakeErrors() {
        std::lock_guard lock(errorMutex);
        return std::exchange(errors, {});
    }

    // Sleeps, but wakes at once on Close; throws Interrupted then.
    void Sleep(std::chrono::milliseconds duration) {
        std::unique_lock lock(sendMutex);
        // SendBytes does not signal this condition, so a queued body waits until the out worker's
        // current pause ends.
        wake.wait_for(lock, duration, [this] { return close.load(); });
        if (close) {
            throw Interrupted{};
        }
    }

    std::optional<std::string> PopSend() {
        std::lock_guard lock(sendMutex);
        if (sendData.empty()) {
            return std::nullopt;
        }
        std::string body = std::move(sendData.front());
        sendData.pop_front();
        return body;
    }

    void AddToReceive(std::string data) {
        while (m_lock.exchange(1) != 0) {
        }
        receiveData.push_back(std::move(data));
        m_run = true;
        m_lock.exchange(0);
    }

    // The bodies handed over so far. Without wait it gives up while the in worker holds the
    // lock, and the next frame takes them.
    std::deque<std::string> TakeReceived(bool wait) {
        if (!m_run) {
            return {};
        }
        while (m_lock.exchange(1) != 0) {
            if (!wait) {
                return {};
            }
        }
        std::deque<std::string> bodies = std::exchange(receiveData, {});
        // Cleared while the lock is still held; a body added right after the release raises it
        // again and is not overlooked.
        m_run = false;
        m_lock.exchange(0);
        return bodies;
    }

    // Runs one closing step; its error is reported as CONNECTION_ERROR without stopping the rest.
    void TryToDo(const std::function<void()>& action) {
        try {
            action();
        } catch (const std::exception& e) {
            Hold(e.what());
        }
    }

    void Close() {
        int socket;
        {
            // Pairs with the lock in OpenThread. Either the socket is already stored and gets shut
            // down below, or OpenThread finds the close flag set and starts no workers.
            std::lock_guard lock(closeLock);
            if (close) {
                return;
            }
            close = true;
            socket = fd;
        }
        // Notifying under sendMutex closes the gap between a sleeper's check of the flag and its
        // wait; without the lock the wake-up could fall into that gap and be lost.
        TryToDo([this] {
            std::lock_guard lock(sendMutex);
            wake.notify_all();
        });
        if (socket >= 0) {
            // Wakes the in worker out of its receive and the out worker out of a blocked write.
            TryToDo([socket] {
                if (::shutdown(socket, SHUT_RDWR) != 0 && errno != ENOTCONN) {
                    throw std::runtime_error(SystemError("Closing the socket failed"));
                }
            });
        }
        closeDone = true;
    }

    // Returns only when all the requested bytes are in, as TCP may deliver a frame in pieces. A
    // receive of 0 means the peer has closed its side. Failures after Close count as an
    // interruption, since the shutdown itself causes them.
    void Read(uint8_t* arr, size_t length) {
        size_t offset = 0;
        while (offset < length) {
            ssize_t received = ::recv(fd, arr + offset, length - offset, 0);
            if (received <= 0) {
                if (close) {
                    throw Interrupted{};
                }
                if (received < 0 && errno == EINTR) {
                    continue;
                }
                // SO_RCVTIMEO, set in OpenThread, makes a silent connection fail with these codes.
                if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                    throw std::runtime_error("Receive timed out: nothing arrived from the server");
                }
                throw std::runtime_error("Receive (arr)<=0");
            }
            offset += static_cast<size_t>(received);
            if (offset < length) {
                Sleep(std::chrono::milliseconds(3));
            }
        }
    }

    void WriteAll(const std::string& bytes) {
        size_t offset = 0;
        while (offset < bytes.size()) {
            // MSG_NOSIGNAL turns a write to a broken connection into an error return; otherwise
            // SIGPIPE could end the process.
            ssize_t sent = ::send(fd, bytes.data() + offset, bytes.size() - offset, MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR) {
                continue;
            }
            if (sent <= 0) {
                if (close) {
                    throw Interrupted{};
                }
                throw std::runtime_error(SystemError("Write to the server failed"));
            }
            offset += static_cast<size_t>(sent);
        }
    }

    void InThread() {
        uint8_t header[3];
        Read(header, 3);
        // The length covers the body alone, without the three header bytes.
        uint32_t length = GetDataLength(header);
        if (length > 0) {
            std::string body(length, '\0');
            Read(reinterpret_cast<uint8_t*>(body.data()), length);
            AddToReceive(std::move(body));
        }
    }

    void OutThread() {
        std::string buffer;
        bool wrote = false;
        // Drains the queue into joint writes, so many small bodies need few system calls. With
        // bodies of 1000 bytes each frame takes 1003, and the 17th brings the buffer to 17051,
        // past 16384, which triggers a write.
        while (std::optional<std::string> body = PopSend()) {
            uint8_t header[3];
            WriteHeader(static_cast<uint32_t>(body->size()), header);
            buffer.append(reinterpret_cast<const char*>(header), 3);
            buffer += *body;
            if (buffer.size() >= kBufferSize) {
                WriteAll(buffer);
                buffer.clear();
            }
            wrote = true;
        }
        if (wrote) {
            // Writes what is left below the limit; after an exact flush the buffer is empty and
            // WriteAll does nothing.
            WriteAll(buffer);
            lastSend = NowTicks();
        } else if (NowTicks() - lastSend > pingSleep) {
            WriteAll(std::string(3, '\0'));
            lastSend = NowTicks();
        }
        Sleep(std::chrono::milliseconds(10));
    }

    // Repeats one step until it throws. However the loop ends, the link is closed, which also
    // brings the other worker down. The share held by value keeps the link alive for as long as
    // the thread runs.
    static void Worker(std::shared_ptr<Link> link, void (Link::*step)()) {
        try {
            while (true) {
                (link.get()->*step)();
            }
        } catch (const Interrupted&) {
        } catch (const std::exception& e) {
            link->Hold(e.what());
        }
        link->Close();
    }

    // Tries the text as an IPv4 literal, then as IPv6, and only then asks the resolver, using its
    // first result. Blocks until connected and throws on failure, so it belongs off the main
    // thread.
    static int Connect(const std::string& ip, int port) {
        sockaddr_storage address{};
        socklen_t size = 0;
        auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
        if (inet_pton(AF_INET, ip.c_str(), &v4->sin_addr) == 1) {
            v4->sin_family = AF_INET;
            v4->sin_port = htons(static_cast<uint16_t>(port));
            size = sizeof(sockaddr_in);
        } else if (inet_pton(AF_INET6, ip.c_str(), &v6->sin6_addr) == 1) {
            v6->sin6_family = AF_INET6;
            v6->sin6_port = htons(static_cast<uint16_t>(port));
            size = sizeof(sockaddr_in6);
        } else {
            addrinfo hints{};
            hints.ai_socktype = SOCK_STREAM;
            addrinfo* found = nullptr;
            std::string service = std::to_string(port);
            // An empty host is reported as unresolvable without a lookup.
            int status =
                ip.empty() ? EAI_NONAME : getaddrinfo(ip.c_str(), service.c_str(), &hints, &found);
            if (status != 0 || !found) {
                throw std::runtime_error("Cannot resolve '" + ip + "': " + gai_strerror(status));
            }
            std::memcpy(&address, found->ai_addr, found->ai_addrlen);
            size = found->ai_addrlen;
            freeaddrinfo(found);
        }
        int socket = ::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket < 0) {
            throw std::runtime_error(SystemError("Cannot create a socket"));
        }
        if (::connect(socket, reinterpret_cast<sockaddr*>(&address), size) != 0) {
            // The message is built before the socket is closed, because closing may change errno.
            std::string error = SystemError("Cannot connect to " + ip + ":" + std::to_string(port));
            ::close(socket);
            throw std::runtime_error(error);
        }
        return socket;
    }

    static void OpenThread(std::shared_ptr<Link> link, std::string ip, int port, int timeoutMs) {
        try {
            int socket = Connect(ip, port);
            // Splits milliseconds into seconds and microseconds: 1500 gives 1 s and 500,000 µs. It
            // is set after connecting and so does not limit the connect itself.
            timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
            ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
            // TCP_NODELAY turns off Nagle's algorithm, so small frames are not held back to be
            // merged.
            int on = 1;
            ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
            std::lock_guard lock(link->closeLock);
            link->fd = socket;
            // Close came while connecting. No worker starts, and the stored descriptor is released
            // with the link.
            if (link->close) {
                return;
            }
            link->inThread = std::thread(Worker, link, &Link::InThread);
            link->outThread = std::thread(Worker, link, &Link::OutThread);
            // Set only after both workers exist, so a failed connect yields an error and a closure
            // but no open event.
            link->opened = true;
        } catch (const std::exception& e) {
            link->Hold(e.what());
            link->Close();
        }
    }

    static engine::Routine ReceiverIEnum(std::shared_ptr<Link> link) {
        while (true) {
            // Read before the bodies are taken: whatever arrived before the link closed is
            // delivered before the closing is reported, though both come in one frame.
            const bool closing = link->closeDone;
            if (link->opened && !link->openReported) {
                link->openReported = true;
                OnOpen();
            }
            for (const std::string& body : link->TakeReceived(closing)) {
                // Checked before each body, as the transport may be destroyed while earlier ones
                // are being handled.
                if (link->abandoned) {
                    co_return;
                }
                OnMessage(body);
            }
            if (closing) {
                for (const std::string& error : link->TakeErrors()) {
                    if (link->abandoned) {
                        co_return;
                    }
                    OnError(error);
                }
                if (!link->abandoned) {
                    OnClosed();
                }
                co_return;
            }
            co_await engine::NextFrame{};
        }
    }
};

IPSocketServerConnection::IPSocketServerConnection(engine::Component* host, int receiveTimeoutMs)
    : host_(host), receiveTimeoutMs_(receiveTimeoutMs) {}

IPSocketServerConnection::~IPSocketServerConnection() {
    if (!link_) {
        return;
    }
    link_->abandoned = true;
    link_->Close();
    std::thread in;
    std::thread out;
    {
        // The close flag is set by now, so OpenThread cannot start workers once this lock is
        // released. The handles are moved out and joined without the lock, because a finishing
        // worker takes it in Close.
        std::lock_guard lock(link_->closeLock);
        in = std::move(link_->inThread);
        out = std::move(link_->outThread);
    }
    if (in.joinable()) {
        in.join();
    }
    if (out.joinable()) {
        out.join();
    }
    if (host_ && receiver_) {
        host_->StopRoutine(receiver_);
    }
}

void IPSocketServerConnection::CreateConnection(const std::string& ip, int port) {
    // One object serves one connection: a second call is ignored even after Close, so reconnecting
    // takes a new transport.
    if (link_) {
        return;
    }
    link_ = std::make_shared<Link>();
    // Without a host no receive routine runs, and nothing is reported to the bus.
    if (host_) {
        receiver_ = host_->StartRoutine(Link::ReceiverIEnum(link_));
    }
    // The connect thread may wait long on a dead address; it owns a share of the link and
    // ends on its own.
    std::thread(Link::OpenThread, link_, ip, port, receiveTimeoutMs_).detach();
}

void IPSocketServerConnection::Close() {
    if (link_) {
        link_->Close();
    }
}

void IPSocketServerConnection::SendBytes(std::string bytes) {
    // Three header bytes can express at most 16,777,215, one less than kBodyLimit.
    if (bytes.size() >= kBodyLimit) {
        throw ArgumentOutOfRangeException("data");
    }
    if (!link_) {
        return;
    }
    // Bodies may be queued before the link opens; the out worker sends them in order once it runs.
    std::lock_guard lock(link_->sendMutex);
    link_->sendData.push_back(std::move(bytes));
}

bool IPSocketServerConnection::IsOpen() const {
    // Turns false as soon as closing begins, before the closure is reported on the bus.
    return link_ && link_->opened && !link_->close;
}

uint32_t IPSocketServerConnection::GetDataLength(const uint8_t header[3]) {
    // Most significant byte first: 0, 1, 44 gives 256 + 44 = 300.
    return static_cast<uint32_t>(header[0]) << 16 | static_cast<uint32_t>(header[1]) << 8 |
           header[2];
}

// Bits above the 24th are dropped, so the limit in SendBytes has to hold for the length to be
// right.
void IPSocketServerConnection::WriteHeader(uint32_t length, uint8_t header[3]) {
    header[0] = static_cast<uint8_t>(length >> 16);
    header[1] = static_cast<uint8_t>(length >> 8);
    header[2] = static_cast<uint8_t>(length);
}

}  // namespace game
