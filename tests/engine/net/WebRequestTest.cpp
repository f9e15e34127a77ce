/*
 * Runs HTTP requests against a server owned by the fixture and checks what each one reports while
 * it is under way and after it ends. The server can stop halfway through a body, so a test waits
 * for an exact byte count, inspects the request in that fixed state, then calls Release and waits
 * for the end. Progress and completion are polled through WaitFor, because the transfer runs on a
 * worker in real time. The worker and the offline switch are static to WebRequest and so outlive a
 * single test, which is why TearDown shuts the worker down. The last test awaits a request from a
 * routine instead, which advances when the application is stepped.
 */
#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "support/TestHttpServer.h"
#include "tests/support/TemporaryFolder.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using Result = WebRequest::Result;

// Even, so the halfway stop falls at exactly 100000 bytes and the progress there is 0.5.
constexpr size_t kBigSize = 200000;

// The worker runs in real time: poll with short real waits, bounded well below a second's
// worth of frames in the normal case.
bool WaitFor(const std::function<bool()>& condition) {
    // A steady clock keeps the limit right if the system time changes during the wait. Five
    // seconds is only the cost of a failure, since a condition that holds returns at once.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // The condition runs once per pass and may do work of its own, as the routine test does when
    // it steps the application here.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// False means the wait timed out. Callers assert on it, because the checks that follow describe a
// finished request.
bool WaitDone(const std::shared_ptr<WebRequest>& request) {
    return WaitFor([&] { return request->isDone(); });
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so comparing with non-empty content also fails when the file is missing.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // /hello, /missing (404), /redirect (to /hello), /loop (redirects to itself), /big (a
        // sized body that stops halfway until released) and /unsized (no size, stops after
        // three bytes until released).
        TestHttpServer::Response hello;
        hello.body = "hello world";
        server.Set("/hello", hello);
        for (const char* from : {"/redirect", "/loop"}) {
            TestHttpServer::Response redirect;
            redirect.status = "302 Found";
            // Wrapping the literal in std::string compares the text; two char pointers would
            // compare addresses.
            redirect.extraHeaders = std::string("Location: ") +
                                    (from == std::string("/loop") ? "/loop" : "/hello") + "\r\n";
            server.Set(from, redirect);
        }
        TestHttpServer::Response big;
        big.body = std::string(kBigSize, 'x');
        big.holdHalfway = true;
        server.Set("/big", big);
        TestHttpServer::Response unsized;
        unsized.body = "abcdef";
        // With no length sent the client cannot work out a fraction. Halfway through these six
        // bytes is the count of 3 that the tests wait for.
        unsized.sendLength = false;
        unsized.holdHalfway = true;
        server.Set("/unsized", unsized);
        ASSERT_FALSE(folder.path().empty()) << "cannot create a temporary folder";
    }
    void TearDown() override {
        // Released before the shutdown, so a test that stopped early at a failed assertion does
        // not leave a response held.
        server.Release();
        // Ends the shared worker between tests; the next request starts it again.
        WebRequest::Shutdown();
    }

    TestHttpServer server;
    TemporaryFolder folder{"colorbook-webrequest"};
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

// A code of 0 means no HTTP answer arrived. A 404 keeps its code and body but is a protocol error,
// while the endless redirect counts as a connection error and still shows the last 302.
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
        {"http://127.0.0.1:" + std::to_string(TestHttpServer::ClosedPort()) + "/",
         Result::CONNECTION_ERROR, 0, ""},
        {"ftp://127.0.0.1:" + std::to_string(TestHttpServer::ClosedPort()) + "/file",
         Result::CONNECTION_ERROR, 0, ""},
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
        // The message has to be empty exactly when the request succeeded, so a 404 needs one too.
        EXPECT_EQ(request->error().empty(), c.result == Result::SUCCESS)
            << c.url << ": " << request->error();
    }
}

TEST_F(WebRequestTest, ProgressFollowsASizedBodyAndNothingShowsBeforeTheEnd) {
    auto request = WebRequest::Get(server.Url("/big"));
    // Waiting for equality works because the server sends nothing past byte 100000 until it is
    // released, so the count cannot run on between two polls.
    ASSERT_TRUE(WaitFor([&] { return request->downloadedBytes() == kBigSize / 2; }));
    EXPECT_FLOAT_EQ(request->downloadProgress(), 0.5f);
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->result(), Result::IN_PROGRESS);
    EXPECT_EQ(request->text(), "");
    // The headers have already arrived, or the progress above could not be 0.5, yet the status
    // stays 0 until the request is done.
    EXPECT_EQ(request->responseCode(), 0);

    server.Release();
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
    server.Release();
    ASSERT_TRUE(WaitDone(request));
    EXPECT_EQ(request->text(), "abcdef");
    // Completion alone sets the progress to 1, as the size was never announced.
    EXPECT_EQ(request->downloadProgress(), 1.0f);
}

TEST_F(WebRequestTest, AbortFinishesAsAConnectionErrorAndKeepsAFinishedResult) {
    auto request = WebRequest::Get(server.Url("/unsized"));
    ASSERT_TRUE(WaitFor([&] { return request->downloadedBytes() == 3; }));
    request->Abort();
    // Abort may return before the worker has dealt with it, so the end is waited for.
    ASSERT_TRUE(WaitDone(request));
    EXPECT_EQ(request->result(), Result::CONNECTION_ERROR);
    EXPECT_EQ(request->error(), "aborted");
    // The three bytes already received are dropped, not handed out as a short body.
    EXPECT_EQ(request->text(), "");

    server.Release();
    auto finished = WebRequest::Get(server.Url("/hello"));
    ASSERT_TRUE(WaitDone(finished));
    // The request is already done, so this late abort must change neither its result nor its text.
    finished->Abort();
    EXPECT_EQ(finished->result(), Result::SUCCESS);
    EXPECT_EQ(finished->text(), "hello world");
}

TEST_F(WebRequestTest, DownloadAppearsOnlyWhenComplete) {
    const auto file = folder.path() / "bundle";
    auto part = file;
    // += extends the file name to "bundle.part", where / would name a child of "bundle".
    part += ".part";
    auto request = WebRequest::Download(server.Url("/big"), file);
    ASSERT_TRUE(WaitFor([&] { return request->downloadedBytes() == kBigSize / 2; }));
    EXPECT_FLOAT_EQ(request->downloadProgress(), 0.5f);
    EXPECT_TRUE(std::filesystem::exists(part));
    EXPECT_FALSE(std::filesystem::exists(file));

    // From here the body can complete, and only then may the final name exist and the ".part" file
    // disappear.
    server.Release();
    ASSERT_TRUE(WaitDone(request));
    EXPECT_EQ(request->result(), Result::SUCCESS);
    EXPECT_EQ(request->text(), "") << "a download keeps its body in the file";
    EXPECT_EQ(ReadAll(file), std::string(kBigSize, 'x'));
    EXPECT_FALSE(std::filesystem::exists(part));
}

TEST_F(WebRequestTest, FailedOrAbortedDownloadLeavesAnEarlierFileAndNoPart) {
    const auto file = folder.path() / "bundle";
    auto part = file;
    part += ".part";
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before the download starts.
    std::ofstream(file) << "earlier";

    // The 404 has a body of its own, which must not replace the earlier file.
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
    server.Release();

    // The folders "no/such" do not exist and are not created. The failure is reported as a
    // connection error, so only the message tells that the file was the cause.
    auto unwritable =
        WebRequest::Download(server.Url("/hello"), folder.path() / "no" / "such" / "x");
    ASSERT_TRUE(WaitDone(unwritable));
    EXPECT_EQ(unwritable->result(), Result::CONNECTION_ERROR);
    EXPECT_NE(unwritable->error().find("cannot write"), std::string::npos);
}

TEST_F(WebRequestTest, OfflineNothingReachesTheNetworkUntilOnlineAgain) {
    WebRequest::SetOffline(true);
    const std::filesystem::path file = folder.path() / "hello.txt";
    auto get = WebRequest::Get(server.Url("/hello"));
    auto download = WebRequest::Download(server.Url("/hello"), file);
    // Switched back before the checks, which shows that both requests were refused when they were
    // made, and leaves later tests online.
    WebRequest::SetOffline(false);
    for (const auto& request : {get, download}) {
        EXPECT_TRUE(request->isDone()) << "failed at once, without the worker";
        EXPECT_EQ(request->result(), Result::CONNECTION_ERROR);
        EXPECT_EQ(request->error(), WebRequest::kOffline);
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "hello.txt.part"));
    EXPECT_EQ(server.Hits("/hello"), 0);

    auto online = WebRequest::Get(server.Url("/hello"));
    ASSERT_TRUE(WaitDone(online));
    EXPECT_EQ(online->result(), Result::SUCCESS);
}

TEST_F(WebRequestTest, ShutdownAbortsWhatIsUnfinishedAndTheNextRequestRestartsTheWorker) {
    auto held = WebRequest::Get(server.Url("/unsized"));
    ASSERT_TRUE(WaitFor([&] { return held->downloadedBytes() == 3; }));
    WebRequest::Shutdown();
    // Checked without a wait: Shutdown has to finish the held request before it returns.
    EXPECT_TRUE(held->isDone());
    EXPECT_EQ(held->error(), "aborted");

    server.Release();
    // The worker is gone by now, so this request completes only if Get starts another.
    auto next = WebRequest::Get(server.Url("/hello"));
    ASSERT_TRUE(WaitDone(next));
    EXPECT_EQ(next->text(), "hello world");
}

// Adds nothing to Component; the test needs some component to call StartRoutine on.
class Host : public Component {};

// The address is taken by value so that the coroutine owns it across the suspension. The two
// pointers must stay valid until the routine ends.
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
    // Each poll also advances the application by 0.02 seconds. Sleeping alone would never resume
    // the routine, and the wait would time out.
    ASSERT_TRUE(WaitFor([&] {
        app.Step(0.02);
        return !app.routines().IsRunning(handle);
    }));
    EXPECT_TRUE(resumedDone);
    EXPECT_EQ(text, "hello world");
}

}  // namespace
}  // namespace engine
