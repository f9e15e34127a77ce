#include "engine/net/WebRequest.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using Result = WebRequest::Result;

constexpr size_t kBigSize = 200000;

// A gate the server's handler waits at until the test opens it (or the server stops).
class Gate {
public:
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void WaitOpen() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

// A loopback HTTP server that answers one connection at a time with canned responses:
// /hello, /missing (404), /redirect (to /hello), /loop (redirects to itself), /big (a sized
// body that stops halfway until the gate opens) and /unsized (no size, stops after three bytes
// until the gate opens).
class TestServer {
public:
    TestServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        listen(listener_, 8);
        socklen_t length = sizeof(address);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (pipe(stop_) != 0) {
            ADD_FAILURE() << "no pipe";
        }
        thread_ = std::thread([this] { Serve(); });
    }
    ~TestServer() {
        gate.Open();
        const char byte = 0;
        if (write(stop_[1], &byte, 1) != 1) {
            ADD_FAILURE() << "cannot stop the server";
        }
        thread_.join();
        close(listener_);
        close(stop_[0]);
        close(stop_[1]);
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    Gate gate;

private:
    void Serve() {
        for (;;) {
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
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                return {};
            }
            request.append(buffer, static_cast<size_t>(n));
        }
        std::istringstream line(request);
        std::string method, path;
        line >> method >> path;
        return path;
    }

    static void Send(int client, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            ssize_t n = ::send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return;
            }
            sent += static_cast<size_t>(n);
        }
    }

    static std::string Head(const std::string& status, const std::string& extra) {
        return "HTTP/1.1 " + status + "\r\nConnection: close\r\n" + extra + "\r\n";
    }
    static std::string Sized(const std::string& status, const std::string& body) {
        return Head(status, "Content-Length: " + std::to_string(body.size()) + "\r\n") + body;
    }

    void Answer(int client, const std::string& path) {
        if (path == "/hello") {
            Send(client, Sized("200 OK", "hello world"));
        } else if (path == "/redirect") {
            Send(client, Head("302 Found", "Location: /hello\r\nContent-Length: 0\r\n"));
        } else if (path == "/loop") {
            Send(client, Head("302 Found", "Location: /loop\r\nContent-Length: 0\r\n"));
        } else if (path == "/big") {
            const std::string body(kBigSize, 'x');
            Send(client, Head("200 OK", "Content-Length: " + std::to_string(kBigSize) + "\r\n") +
                             body.substr(0, kBigSize / 2));
            gate.WaitOpen();
            Send(client, body.substr(kBigSize / 2));
        } else if (path == "/unsized") {
            Send(client, Head("200 OK", "") + "abc");
            gate.WaitOpen();
            Send(client, "def");
        } else {
            Send(client, Sized("404 Not Found", "not here"));
        }
    }

    int listener_ = -1;
    int stop_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
};

// The worker runs in real time: poll with short real waits, bounded well below a second's
// worth of frames in the normal case.
bool WaitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

bool WaitDone(const std::shared_ptr<WebRequest>& request) {
    return WaitFor([&] { return request->isDone(); });
}

int ClosedPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("colorbook_webrequest_" + std::to_string(getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        server.gate.Open();
        WebRequest::Shutdown();
        std::filesystem::remove_all(folder);
    }

    TestServer server;
    std::filesystem::path folder;
};

TEST_F(WebRequestTest, GetDeliversTheBodyAndStatus) {
    auto request = WebRequest::Get(server.Url("/hello"));
    ASSERT_TRUE(WaitDone(request));
    EXPECT_EQ(request->result(), Result::SUCCESS);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "hello world");
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->downloadedBytes(), 11u);
    EXPECT_EQ(request->downloadProgress(), 1.0f);
}

TEST_F(WebRequestTest, OutcomesOfAddressesAndStatuses) {
    struct Case {
        std::string url;
        Result result;
        long code;
        std::string text;
    };
    const std::vector<Case> cases = {
        {server.Url("/missing"), Result::PROTOCOL_ERROR, 404, "not here"},
        {server.Url("/redirect"), Result::SUCCESS, 200, "hello world"},
        {server.Url("/loop"), Result::CONNECTION_ERROR, 302, ""},
        {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", Result::CONNECTION_ERROR, 0, ""},
        {"ftp://127.0.0.1:" + std::to_string(ClosedPort()) + "/file", Result::CONNECTION_ERROR, 0,
         ""},
        {"file:///etc/hostname", Result::CONNECTION_ERROR, 0, ""},
        {"not an address", Result::CONNECTION_ERROR, 0, ""},
        {"", Result::CONNECTION_ERROR, 0, ""},
    };
    for (const Case& c : cases) {
        auto request = WebRequest::Get(c.url);
        ASSERT_TRUE(WaitDone(request)) << c.url;
        EXPECT_EQ(request->result(), c.result) << c.url;
        EXPECT_EQ(request->responseCode(), c.code) << c.url;
        EXPECT_EQ(request->text(), c.text) << c.url;
        EXPECT_EQ(request->error().empty(), c.result == Result::SUCCESS)
            << c.url << ": " << request->error();
    }
}

TEST_F(WebRequestTest, ProgressFollowsASizedBodyAndNothingShowsBeforeTheEnd) {
    auto request = WebRequest::Get(server.Url("/big"));
    ASSERT_TRUE(WaitFor([&] { return request->downloadedBytes() == kBigSize / 2; }));
    EXPECT_FLOAT_EQ(request->downloadProgress(), 0.5f);
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->result(), Result::IN_PROGRESS);
    EXPECT_EQ(request->text(), "");
    EXPECT_EQ(request->responseCode(), 0);

    server.gate.Open();
    ASSERT_TRUE(WaitDone(request));
    EXPECT_EQ(request->result(), Result::SUCCESS);
    EXPECT_EQ(request->downloadedBytes(), kBigSize);
    EXPECT_EQ(request->text().size(), kBigSize);
    EXPECT_EQ(request->downloadProgress(), 1.0f);
}

TEST_F(WebRequestTest, ProgressIsZeroWhileTheSizeIsUnknown) {
    auto request = WebRequest::Get(server.Url("/unsized"));
    ASSERT_TRUE(WaitFor([&] { return request->downloadedBytes() == 3; }));
    EXPECT_EQ(request->downloadProgress(), 0.0f);
    server.gate.Open();
    ASSERT_TRUE(WaitDone(request));
    EXPECT_EQ(request->text(), "abcdef");
    EXPECT_EQ(request->downloadProgress(), 1.0f);
}

TEST_F(WebRequestTest, AbortFinishesAsAConnectionErrorAndKeepsAFinishedResult) {
    auto request = WebRequest::Get(server.Url("/unsized"));
    ASSERT_TRUE(WaitFor([&] { return request->downloadedBytes() == 3; }));
    request->Abort();
    ASSERT_TRUE(WaitDone(request));
    EXPECT_EQ(request->result(), Result::CONNECTION_ERROR);
    EXPECT_EQ(request->error(), "aborted");
    EXPECT_EQ(request->text(), "");

    server.gate.Open();
    auto finished = WebRequest::Get(server.Url("/hello"));
    ASSERT_TRUE(WaitDone(finished));
    finished->Abort();
    EXPECT_EQ(finished->result(), Result::SUCCESS);
    EXPECT_EQ(finished->text(), "hello world");
}

TEST_F(WebRequestTest, DownloadAppearsOnlyWhenComplete) {
    const auto file = folder / "bundle";
    auto part = file;
    part += ".part";
    auto request = WebRequest::Download(server.Url("/big"), file);
    ASSERT_TRUE(WaitFor([&] { return request->downloadedBytes() == kBigSize / 2; }));
    EXPECT_FLOAT_EQ(request->downloadProgress(), 0.5f);
    EXPECT_TRUE(std::filesystem::exists(part));
    EXPECT_FALSE(std::filesystem::exists(file));

    server.gate.Open();
    ASSERT_TRUE(WaitDone(request));
    EXPECT_EQ(request->result(), Result::SUCCESS);
    EXPECT_EQ(request->text(), "") << "a download keeps its body in the file";
    EXPECT_EQ(ReadAll(file), std::string(kBigSize, 'x'));
    EXPECT_FALSE(std::filesystem::exists(part));
}

TEST_F(WebRequestTest, FailedOrAbortedDownloadLeavesAnEarlierFileAndNoPart) {
    const auto file = folder / "bundle";
    auto part = file;
    part += ".part";
    std::ofstream(file) << "earlier";

    auto missing = WebRequest::Download(server.Url("/missing"), file);
    ASSERT_TRUE(WaitDone(missing));
    EXPECT_EQ(missing->result(), Result::PROTOCOL_ERROR);
    EXPECT_EQ(missing->responseCode(), 404);
    EXPECT_EQ(ReadAll(file), "earlier");
    EXPECT_FALSE(std::filesystem::exists(part));

    auto aborted = WebRequest::Download(server.Url("/unsized"), file);
    ASSERT_TRUE(WaitFor([&] { return aborted->downloadedBytes() == 3; }));
    aborted->Abort();
    ASSERT_TRUE(WaitDone(aborted));
    EXPECT_EQ(aborted->error(), "aborted");
    EXPECT_EQ(ReadAll(file), "earlier");
    EXPECT_FALSE(std::filesystem::exists(part));
    server.gate.Open();

    auto unwritable = WebRequest::Download(server.Url("/hello"), folder / "no" / "such" / "x");
    ASSERT_TRUE(WaitDone(unwritable));
    EXPECT_EQ(unwritable->result(), Result::CONNECTION_ERROR);
    EXPECT_NE(unwritable->error().find("cannot write"), std::string::npos);
}

TEST_F(WebRequestTest, ShutdownAbortsWhatIsUnfinishedAndTheNextRequestRestartsTheWorker) {
    auto held = WebRequest::Get(server.Url("/unsized"));
    ASSERT_TRUE(WaitFor([&] { return held->downloadedBytes() == 3; }));
    WebRequest::Shutdown();
    EXPECT_TRUE(held->isDone());
    EXPECT_EQ(held->error(), "aborted");

    server.gate.Open();
    auto next = WebRequest::Get(server.Url("/hello"));
    ASSERT_TRUE(WaitDone(next));
    EXPECT_EQ(next->text(), "hello world");
}

class Host : public Component {};

Routine Fetch(std::string url, std::string* text, bool* resumedDone) {
    auto request = WebRequest::Get(std::move(url));
    co_await request->Wait();
    *resumedDone = request->isDone();
    *text = request->text();
}

TEST_F(WebRequestTest, RoutineResumesOnceTheRequestIsDone) {
    Application app;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    std::string text;
    bool resumedDone = false;
    RoutineHandle handle = host->StartRoutine(Fetch(server.Url("/hello"), &text, &resumedDone));
    EXPECT_TRUE(app.routines().IsRunning(handle));
    ASSERT_TRUE(WaitFor([&] {
        app.Step(0.02);
        return !app.routines().IsRunning(handle);
    }));
    EXPECT_TRUE(resumedDone);
    EXPECT_EQ(text, "hello world");
}

}  // namespace
}  // namespace engine
