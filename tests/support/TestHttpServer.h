/*
 * Runs the server on a thread of its own that lives as long as the object. Serve waits for a
 * client, ReadPath takes the path from its request, and Answer looks up the response and writes it
 * before the connection is closed. The test's thread and the server's share the responses, the hit
 * counts and the released flag, all under one mutex. A test calls Set before it requests the Url,
 * and while a body is held no other client is served until Release.
 */
#pragma once
// A loopback HTTP file server for download tests: answers GET with the response set for the
// path (404 otherwise), one connection at a time, counts the requests per path, and can stop a
// body halfway until the test releases it or send fewer bytes than it announced.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

class TestHttpServer {
public:
    struct Response {
        std::string status = "200 OK";
        std::string body;
        // The Content-Length announced; the body's size unless set, none when sendLength is
        // false (the body then ends with the connection).
        std::optional<size_t> announcedLength;
        bool sendLength = true;
        // Sends the first half of the body, then waits for Release.
        bool holdHalfway = false;
        // Goes into the head as it is, so each header in it needs its own closing "\r\n".
        std::string extraHeaders;
    };

    TestHttpServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in address = LoopbackAddress(0);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(listener_, 8) != 0 || pipe(stop_) != 0) {
            ADD_FAILURE() << "cannot start the test HTTP server";
        }
        socklen_t length = sizeof(address);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // The thread starts last because Serve uses the listener and the stop pipe without a lock.
        thread_ = std::thread([this] { Serve(); });
    }
    ~TestHttpServer() {
        // A thread waiting in Answer does not poll the stop pipe, so without this Release the join
        // below would hang.
        Release();
        const char byte = 0;
        if (write(stop_[1], &byte, 1) != 1) {
            ADD_FAILURE() << "cannot stop the test HTTP server";
        }
        thread_.join();
        // The descriptors are closed only after the join, as Serve polls them until it returns.
        close(listener_);
        close(stop_[0]);
        close(stop_[1]);
    }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    void Set(const std::string& path, Response response) {
        std::lock_guard lock(mutex_);
        // Replaces an earlier response for the path; an answer under way keeps its own copy.
        responses_[path] = std::move(response);
    }
    // Lets every held body go on, for good.
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    int Hits(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto found = hits_.find(path);
        return found == hits_.end() ? 0 : found->second;
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // A loopback port that refuses connections: bound for the whole run but never listening, so
    // that no test running beside this one can take it and answer.
    static int ClosedPort() {
        // The static runs the lambda once, so later calls return the same port. The socket is left
        // open because closing it would free the port.
        static const int port = [] {
            const int s = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address = LoopbackAddress(0);
            bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address));
            socklen_t length = sizeof(address);
            getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
            return static_cast<int>(ntohs(address.sin_port));
        }();
        return port;
    }

private:
    static sockaddr_in LoopbackAddress(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        return address;
    }

    void Serve() {
        for (;;) {
            // The pipe's read end sits beside the listener so that the destructor's byte wakes a
            // poll that has no time limit. It is checked first, so a stop wins over a waiting
            // client.
            pollfd fds[2] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            poll(fds, 2, -1);
            if (fds[1].revents) {
                return;
            }
            int client = accept(listener_, nullptr, nullptr);
            if (client < 0) {
                continue;
            }
            Answer(client, ReadPath(client));
            close(client);
        }
    }

    static std::string ReadPath(int client) {
        std::string request;
        char buffer[1024];
        // The request may arrive in pieces, so the search runs over all the text gathered so far.
        // A client that leaves before the blank line yields an empty path.
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                return {};
            }
            request.append(buffer, static_cast<size_t>(n));
        }
        std::istringstream line(request);
        std::string method, path;
        // For "GET /a.bin?v=2 HTTP/1.1" the path is "/a.bin?v=2": a query string is part of the
        // key for Set and Hits.
        line >> method >> path;
        return path;
    }

    static void Send(int client, const std::string& data) {
        size_t sent = 0;
        // One send may take only part of the data, so the loop goes on from where it stopped. An
        // error ends it, and MSG_NOSIGNAL keeps a client that hung up from killing the test with
        // SIGPIPE.
        while (sent < data.size()) {
            ssize_t n = ::send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return;
            }
            sent += static_cast<size_t>(n);
        }
    }

    void Answer(int client, const std::string& path) {
        // A copy taken under the lock lets the sending below run without it, so a slow client does
        // not block Set, Hits or Release.
        Response response;
        {
            std::lock_guard lock(mutex_);
            // Counted before the first byte goes out, so a client that has its answer is already
            // in Hits. Paths without a response count too.
            ++hits_[path];
            auto found = responses_.find(path);
            if (found != responses_.end()) {
                response = found->second;
            } else {
                response.status = "404 Not Found";
                response.body = "not here";
            }
        }
        std::string head =
            "HTTP/1.1 " + response.status + "\r\nConnection: close\r\n" + response.extraHeaders;
        if (response.sendLength) {
            // Announcing 100 for a body of 60 bytes makes the client see the connection end 40
            // bytes short.
            head += "Content-Length: " +
                    std::to_string(response.announcedLength.value_or(response.body.size())) +
                    "\r\n";
        }
        head += "\r\n";
        if (!response.holdHalfway) {
            Send(client, head + response.body);
            return;
        }
        // The division rounds down: a body of 5 bytes sends 2 now and 3 after the release.
        const size_t half = response.body.size() / 2;
        Send(client, head + response.body.substr(0, half));
        {
            std::unique_lock lock(mutex_);
            // The wait gives up the mutex so that Release can take it. The predicate lets a body
            // pass at once when Release came earlier.
            changed_.wait(lock, [this] { return released_; });
        }
        Send(client, response.body.substr(half));
    }

    int listener_ = -1;
    int stop_[2] = {-1, -1};
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Response> responses_;
    std::map<std::string, int> hits_;
    bool released_ = false;
    std::thread thread_;
};
