/*
 * Runs the bundle cache end to end: requests go over HTTP to a local test server, and the checks
 * compare what the request object reports with what lies on disk. The fixture points the store's
 * shared cache folder at a temporary one and puts the old one back afterwards. Tests pump
 * application frames until a request is done, while the transfer itself runs on another thread. A
 * response held halfway freezes a download in a known state, and the server's hit counts show
 * whether the network was used at all.
 */
#include "engine/assets/BundleStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Paths.h"
#include "support/FramePump.h"
#include "support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestHttpServer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The dot in the middle must be accepted, whereas a name that begins with one, such as ".hidden",
// is refused below.
constexpr char kName[] = "animals.16x9";
// Even, so that a held response stops at exactly 100000 bytes and progress can be compared with
// 0.5.
constexpr size_t kBundleSize = 200000;

// A file that cannot be opened gives an empty string, so comparing the result with a non-empty
// body also proves that the file exists.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// With holdHalfway the server sends half the body and then waits for Release(), which keeps the
// download unfinished for as long as a test needs.
TestHttpServer::Response Body(std::string body, bool holdHalfway = false) {
    TestHttpServer::Response response;
    response.body = std::move(body);
    response.holdHalfway = holdHalfway;
    return response;
}

class BundleStoreTest : public ::testing::Test {
protected:
    // The cache path is only named here, not created, because one test checks that the store
    // creates it on first use.
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty()) << "cannot create a temporary folder";
        cache = folder.path() / "cache";
        previousCache = BundleStore::cacheFolder();
        BundleStore::SetCacheFolder(cache);
    }
    // Release comes first so that a response still held, for instance after an assertion ended the
    // test early, does not keep a transfer waiting. Transfers are then shut down before the cache
    // folder is switched back and the temporary folder goes away with the fixture.
    void TearDown() override {
        server.Release();
        WebRequest::Shutdown();
        BundleStore::SetCacheFolder(previousCache);
    }

    // The layout the store must keep: version 3 lies at animals.16x9/3/bundle under the cache
    // folder.
    fs::path BundleFile(const std::string& name, uint32_t version) const {
        return cache / name / std::to_string(version) / "bundle";
    }
    // The += joins text without a separator, so "bundle" becomes "bundle.part" beside it, where /=
    // would name something inside it. The path is taken by value, so the caller's stays as it was.
    static fs::path PartOf(fs::path file) { return file += ".part"; }

    // Done covers failure as well as success, so callers check error() separately. False means
    // that the pumping gave up first.
    bool Finish(const std::shared_ptr<BundleRequest>& request) {
        return PumpUntil(app, [&] { return request->isDone(); });
    }

    // Downloads a bundle of the given version and checks that it arrived.
    void Download(uint32_t version, const std::string& body) {
        // Each version has its own address, so hits can be counted per version, and the address
        // goes on being served after this returns.
        server.Set("/v" + std::to_string(version), Body(body));
        auto request =
            BundleStore::Request(server.Url("/v" + std::to_string(version)), kName, version);
        // A failed ASSERT leaves only this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test too.
        ASSERT_TRUE(Finish(request));
        ASSERT_EQ(request->error(), "");
        ASSERT_EQ(ReadAll(request->path()), body);
    }

    Application app;
    TestHttpServer server;
    TemporaryFolder folder{"colorbook-bundlestore"};
    fs::path cache;
    fs::path previousCache;
};

TEST_F(BundleStoreTest, FirstRequestDownloadsWithProgressAndTheSameVersionThenComesFromTheCache) {
    const std::string body(kBundleSize, 'b');
    server.Set("/animals", Body(body, true));
    const fs::path file = BundleFile(kName, 3);

    // The second half is held back, so the request cannot be done yet however fast the transfer
    // thread is.
    auto request = BundleStore::Request(server.Url("/animals"), kName, 3);
    EXPECT_FALSE(request->isDone());
    // The first half may already be in: the transfer runs on its own thread.
    EXPECT_LE(request->progress(), 0.5f);
    // Waiting for an exact count works because the server sends nothing beyond the half until it
    // is released.
    ASSERT_TRUE(PumpUntil(app, [&] { return request->downloadedBytes() == kBundleSize / 2; }));
    EXPECT_FLOAT_EQ(request->progress(), 0.5f);
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->path(), fs::path());
    EXPECT_FALSE(fs::exists(file)) << "only a complete download becomes the bundle";
    EXPECT_TRUE(fs::exists(PartOf(file)));
    EXPECT_FALSE(BundleStore::IsCached(kName, 3));

    server.Release();
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->progress(), 1.0f);
    EXPECT_EQ(request->downloadedBytes(), kBundleSize);
    EXPECT_EQ(request->path(), file);
    EXPECT_EQ(ReadAll(file), body);
    EXPECT_FALSE(fs::exists(PartOf(file)));
    EXPECT_TRUE(BundleStore::IsCached(kName, 3));

    // The byte count covers what this request fetched, not the size of the bundle, so a cached
    // copy reports 0 bytes together with full progress.
    auto cached = BundleStore::Request(server.Url("/animals"), kName, 3);
    EXPECT_TRUE(cached->isDone()) << "a cached copy needs no frame";
    EXPECT_EQ(cached->error(), "");
    EXPECT_EQ(cached->downloadedBytes(), 0u);
    EXPECT_EQ(cached->progress(), 1.0f);
    EXPECT_EQ(cached->path(), file);
    EXPECT_EQ(server.Hits("/animals"), 1);
}

TEST_F(BundleStoreTest, NewVersionReplacesOlderOnesAndLeavesOtherNamesAndNewerOnes) {
    ASSERT_NO_FATAL_FAILURE(Download(3, "version three"));
    server.Set("/icons", Body("icons"));
    auto icons = BundleStore::Request(server.Url("/icons"), "icons", 1);
    ASSERT_TRUE(Finish(icons));
    // Two folders that the clean-up after version 4 must pass over: one whose name is not a
    // number, and one whose number is higher. Only 3, being below 4, may go.
    fs::create_directories(cache / kName / "not-a-version");
    fs::create_directories(cache / kName / "9");

    ASSERT_NO_FATAL_FAILURE(Download(4, "version four"));
    EXPECT_FALSE(fs::exists(cache / kName / "3"));
    EXPECT_TRUE(BundleStore::IsCached(kName, 4));
    EXPECT_TRUE(BundleStore::IsCached("icons", 1));
    EXPECT_TRUE(fs::exists(cache / kName / "not-a-version"));
    EXPECT_TRUE(fs::exists(cache / kName / "9"));
}

TEST_F(BundleStoreTest, FailedDownloadsEndWithAnErrorAndLeaveNoFile) {
    // The server announces 1000 bytes and delivers 500, so the only sign of failure is the missing
    // remainder.
    TestHttpServer::Response truncated = Body(std::string(500, 't'));
    truncated.announcedLength = 1000;
    TestHttpServer::Response notModified = Body("");
    notModified.status = "304 Not Modified";
    // A redirect set up without a target. Its body "moved" must not be stored as if it were the
    // bundle.
    TestHttpServer::Response redirectNowhere = Body("moved");
    redirectNowhere.status = "302 Found";
    server.Set("/truncated", truncated);
    server.Set("/not-modified", notModified);
    server.Set("/redirect-nowhere", redirectNowhere);

    const std::vector<std::string> urls = {
        server.Url("/missing"),
        server.Url("/truncated"),
        server.Url("/not-modified"),
        server.Url("/redirect-nowhere"),
        "http://127.0.0.1:" + std::to_string(TestHttpServer::ClosedPort()) + "/refused",
    };
    // All failures use the same name and version, so anything one of them left on disk would show
    // up in the checks of the next.
    for (const std::string& url : urls) {
        auto request = BundleStore::Request(url, kName, 5);
        ASSERT_TRUE(Finish(request)) << url;
        EXPECT_NE(request->error(), "") << url;
        EXPECT_EQ(request->path(), fs::path()) << url;
        EXPECT_EQ(request->downloadedBytes(), 0u) << url << ": nothing usable arrived";
        EXPECT_FALSE(fs::exists(BundleFile(kName, 5))) << url;
        EXPECT_FALSE(fs::exists(PartOf(BundleFile(kName, 5)))) << url;
        EXPECT_FALSE(BundleStore::IsCached(kName, 5)) << url;
    }
    // One hit each shows that the store does not try again by itself. The new request below shows
    // that earlier failures do not block a later success.
    EXPECT_EQ(server.Hits("/missing"), 1);
    EXPECT_EQ(server.Hits("/truncated"), 1);

    server.Set("/good", Body("good"));
    auto retry = BundleStore::Request(server.Url("/good"), kName, 5);
    ASSERT_TRUE(Finish(retry));
    EXPECT_EQ(retry->error(), "");
    EXPECT_EQ(ReadAll(BundleFile(kName, 5)), "good");
}

TEST_F(BundleStoreTest, FailedDownloadKeepsTheOlderVersion) {
    ASSERT_NO_FATAL_FAILURE(Download(3, "version three"));
    // The older version may be removed only once the newer one has arrived, so a failure here must
    // leave version 3 usable and no folder for version 4.
    auto failed = BundleStore::Request(server.Url("/missing"), kName, 4);
    ASSERT_TRUE(Finish(failed));
    EXPECT_NE(failed->error(), "");
    EXPECT_TRUE(BundleStore::IsCached(kName, 3));
    EXPECT_FALSE(fs::exists(cache / kName / "4"));
}

TEST_F(BundleStoreTest, UnsafeNamesAndAddressesThatAreNotHttpFailAtOnce) {
    server.Set("/animals", Body("animals"));
    struct Case {
        std::string url;
        std::string name;
    };
    // The first five cases have a good address and a bad name, the last three the reverse. The
    // length 8 is passed explicitly because "nul\0byte" would otherwise end at the zero byte and
    // become the harmless name "nul".
    const std::vector<Case> cases = {
        {server.Url("/animals"), "../escape"},
        {server.Url("/animals"), "a/b"},
        {server.Url("/animals"), ""},
        {server.Url("/animals"), ".hidden"},
        {server.Url("/animals"), std::string("nul\0byte", 8)},
        {"ftp://127.0.0.1/animals", kName},
        {"file:///etc/hostname", kName},
        {"", kName},
    };
    for (const Case& c : cases) {
        auto request = BundleStore::Request(c.url, c.name, 1);
        // No frame is pumped before this, so the refusal has to happen inside Request itself.
        EXPECT_TRUE(request->isDone()) << c.url << " " << c.name;
        EXPECT_NE(request->error(), "") << c.url << " " << c.name;
        EXPECT_EQ(request->path(), fs::path());
    }
    EXPECT_EQ(server.Hits("/animals"), 0);
    EXPECT_FALSE(fs::exists(cache / kName));
    // Joined to the cache folder, "../escape" would land here, right beside it.
    EXPECT_FALSE(fs::exists(folder.path() / "escape"));
}

TEST_F(BundleStoreTest, DropMakesTheNextRequestDownloadAgain) {
    ASSERT_NO_FATAL_FAILURE(Download(3, "version three"));
    EXPECT_TRUE(BundleStore::Drop(kName, 3));
    EXPECT_FALSE(BundleStore::IsCached(kName, 3));
    EXPECT_FALSE(fs::exists(cache / kName / "3"));
    // The return value tells whether something was removed, so a second Drop of the same version
    // gives false.
    EXPECT_FALSE(BundleStore::Drop(kName, 3));
    // This name leads out of the cache folder and straight back into it, so it has to be refused
    // as a name and not merely because the path is absent.
    EXPECT_FALSE(BundleStore::Drop("../cache", 3));
    EXPECT_TRUE(fs::exists(cache));

    // The small body may be in before the first look, so only the outcome is checked.
    auto again = BundleStore::Request(server.Url("/v3"), kName, 3);
    ASSERT_TRUE(Finish(again));
    EXPECT_GT(again->downloadedBytes(), 0u);
    // One hit from Download and one from the request after the drop.
    EXPECT_EQ(server.Hits("/v3"), 2);
}

TEST_F(BundleStoreTest, CacheFolderIsCreatedOnFirstUseAndOneThatCannotBeIsNotReady) {
    EXPECT_FALSE(fs::exists(cache));
    EXPECT_TRUE(BundleStore::ready());
    EXPECT_TRUE(fs::is_directory(cache));

    LogCapture log;
    std::ofstream(folder.path() / "plain-file") << "in the way";
    // A folder cannot be made beneath a regular file, whatever the permissions, so this fails even
    // for a privileged user.
    BundleStore::SetCacheFolder(folder.path() / "plain-file" / "cache");
    EXPECT_FALSE(BundleStore::ready());
    EXPECT_FALSE(BundleStore::ready());
    server.Set("/animals", Body("animals"));
    auto request = BundleStore::Request(server.Url("/animals"), kName, 1);
    EXPECT_TRUE(request->isDone());
    EXPECT_NE(request->error(), "");
    // Three uses met the unusable folder, two calls of ready() and one request, yet only one error
    // is logged.
    EXPECT_EQ(log.Count(LogType::ERROR), 1u) << "waiting for the cache must not flood the log";
    EXPECT_EQ(server.Hits("/animals"), 0);
}

// What a damaged or tampered cache may hold where the store expects its own folders and files.
enum class Planted { FILE, FOLDER, LINK_TO_FOLDER, LINK_TO_FILE, PIPE };

// Plants something foreign at each level of the cache path in turn. The store must move it aside
// rather than use it, follow it or delete it, and then download as usual.
TEST_F(BundleStoreTest, WhatIsNotTheStoresOwnFolderOrFileIsSetAsideAndTheBundleDownloaded) {
    struct Case {
        std::string place;
        Planted planted;
    };
    const std::string version = std::string(kName) + "/3";
    // The places are relative to the cache folder, and an empty one means the cache folder itself.
    const std::vector<Case> cases{
        {"", Planted::FILE},
        {"", Planted::LINK_TO_FOLDER},
        {kName, Planted::FILE},
        {kName, Planted::LINK_TO_FOLDER},
        {version, Planted::FILE},
        {version, Planted::LINK_TO_FOLDER},
        {version + "/bundle", Planted::FOLDER},
        {version + "/bundle", Planted::LINK_TO_FILE},
        {version + "/bundle", Planted::PIPE},
    };
    const std::string body = "the real bundle";
    server.Set("/animals", Body(body));
    int hits = 0;
    for (const Case& c : cases) {
        const std::string label = c.place + " as " + std::to_string(static_cast<int>(c.planted));
        // Serves as the target of the planted links. It must come out unchanged, which shows that
        // the store did not write through them.
        TemporaryFolder outside("colorbook-outside");
        const fs::path outsideFile = outside.path() / "precious";
        std::ofstream(outsideFile) << "not the cache's";
        // remove_all deletes a link itself and not what it points to, so clearing up after the
        // previous case cannot reach outside the cache.
        fs::remove_all(cache);
        // Appending an empty path would add a trailing separator, and the ".corrupt" added later
        // would then name a file inside the folder instead of its neighbour.
        const fs::path place = c.place.empty() ? cache : cache / c.place;
        // Only the parent is created, which leaves the place itself free for what is planted.
        fs::create_directories(place.parent_path());
        switch (c.planted) {
            case Planted::FILE:
                std::ofstream(place) << "in the way";
                break;
            case Planted::FOLDER:
                fs::create_directories(place / "inside");
                break;
            case Planted::LINK_TO_FOLDER:
                fs::create_directory_symlink(outside.path(), place);
                break;
            case Planted::LINK_TO_FILE:
                fs::create_symlink(outsideFile, place);
                break;
            case Planted::PIPE:
                // Opening a pipe for reading blocks until a writer appears, so the store has to
                // look at the type before it opens the file.
                ASSERT_EQ(::mkfifo(place.c_str(), 0600), 0) << label;
                break;
        }
        BundleStore::SetCacheFolder(cache);

        auto request = BundleStore::Request(server.Url("/animals"), kName, 3);
        ASSERT_TRUE(Finish(request)) << label;
        EXPECT_EQ(request->error(), "") << label;
        EXPECT_EQ(request->path(), BundleFile(kName, 3)) << label;
        // Each case must cost exactly one more download, so the count runs from 1 to 9.
        EXPECT_EQ(server.Hits("/animals"), ++hits) << label;
        EXPECT_EQ(ReadAll(BundleFile(kName, 3)), body) << label;
        EXPECT_TRUE(BundleStore::IsCached(kName, 3)) << label;
        fs::path aside = place;
        aside += ".corrupt";
        // symlink_status looks at the entry itself. What was set aside may be a link, and its
        // target should play no part in the check.
        EXPECT_NE(fs::symlink_status(aside).type(), fs::file_type::not_found) << label;
        EXPECT_EQ(ReadAll(outsideFile), "not the cache's") << label;
        // The single entry is "precious", so no file or folder was added through a link.
        EXPECT_EQ(std::distance(fs::directory_iterator(outside.path()), {}), 1) << label;
    }
}

TEST_F(BundleStoreTest, OfflineTheCachedCopyIsUsedAndNothingIsDownloaded) {
    ASSERT_NO_FATAL_FAILURE(Download(3, "version three"));
    WebRequest::SetOffline(true);
    auto cached = BundleStore::Request(server.Url("/v3"), kName, 3);
    auto missing = BundleStore::Request(server.Url("/v4"), kName, 4);
    // Taken while still offline, to show that the missing bundle failed at once. Offline mode is
    // shared state, so it is switched off before the checks.
    const bool done = missing->isDone();
    WebRequest::SetOffline(false);
    EXPECT_TRUE(cached->isDone());
    EXPECT_EQ(cached->error(), "");
    EXPECT_TRUE(done) << "offline, a missing bundle fails at once";
    EXPECT_NE(missing->error().find(WebRequest::kOffline), std::string::npos) << missing->error();
    EXPECT_EQ(server.Hits("/v3"), 1);
    EXPECT_EQ(server.Hits("/v4"), 0);
    EXPECT_FALSE(fs::exists(cache / kName / "4")) << "a failed download leaves no folder";
}

TEST_F(BundleStoreTest, SimultaneousRequestsShareOneDownload) {
    const std::string body(kBundleSize, 's');
    server.Set("/shared", Body(body, true));
    auto first = BundleStore::Request(server.Url("/shared"), kName, 2);
    auto second = BundleStore::Request(server.Url("/shared"), kName, 2);
    // Progress is watched through the second request, which sees the bytes although the first one
    // started the transfer.
    ASSERT_TRUE(PumpUntil(app, [&] { return second->downloadedBytes() == kBundleSize / 2; }));
    EXPECT_FLOAT_EQ(first->progress(), 0.5f);
    server.Release();
    ASSERT_TRUE(Finish(first));
    ASSERT_TRUE(Finish(second));
    EXPECT_EQ(server.Hits("/shared"), 1);
    EXPECT_EQ(first->path(), second->path());
    EXPECT_EQ(second->error(), "");
    EXPECT_EQ(ReadAll(second->path()), body);
}

TEST_F(BundleStoreTest, AbortEndsOneRequestAndStopsTheDownloadOnlyWhenNoOneElseShares) {
    const std::string body(kBundleSize, 'a');
    server.Set("/shared", Body(body, true));
    auto leaving = BundleStore::Request(server.Url("/shared"), kName, 2);
    auto staying = BundleStore::Request(server.Url("/shared"), kName, 2);
    ASSERT_TRUE(PumpUntil(app, [&] { return staying->downloadedBytes() == kBundleSize / 2; }));
    // Abort takes effect without a frame: the request is done at once and its byte count returns
    // to 0, while the transfer goes on for the other request.
    leaving->Abort();
    EXPECT_TRUE(leaving->isDone());
    EXPECT_EQ(leaving->error(), "aborted");
    EXPECT_EQ(leaving->downloadedBytes(), 0u);
    server.Release();
    ASSERT_TRUE(Finish(staying));
    EXPECT_EQ(staying->error(), "");
    EXPECT_EQ(ReadAll(staying->path()), body);
    EXPECT_EQ(leaving->error(), "aborted") << "an aborted request keeps its outcome";
}

TEST_F(BundleStoreTest, AbortingTheOnlyRequestStopsTheDownloadAndLeavesNoPartFile) {
    server.Set("/held", Body(std::string(kBundleSize, 'h'), true));
    auto request = BundleStore::Request(server.Url("/held"), kName, 7);
    ASSERT_TRUE(PumpUntil(app, [&] { return request->downloadedBytes() == kBundleSize / 2; }));
    request->Abort();
    EXPECT_EQ(request->error(), "aborted");
    // The error is set at once, but the part file may go only some frames later, so its removal is
    // waited for. The response stays held, so the download cannot have ended by completing.
    EXPECT_TRUE(PumpUntil(app, [&] { return !fs::exists(PartOf(BundleFile(kName, 7))); }));
    EXPECT_FALSE(BundleStore::IsCached(kName, 7));
}

// Adds nothing of its own; the test needs a component to start the routine on.
class Host : public Component {};

// The address is taken by value so that the coroutine keeps its own copy across the wait. The two
// pointers must stay valid until it ends, and they are written only after it resumes.
Routine Fetch(std::string url, std::string* path, uint64_t* bytes) {
    auto request = BundleStore::Request(url, kName, 1);
    co_await request->Wait();
    *path = request->path().string();
    *bytes = request->downloadedBytes();
}

TEST_F(BundleStoreTest, RoutineResumesOnceTheBundleIsThere) {
    server.Set("/animals", Body("animals"));
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    std::string path;
    uint64_t bytes = 0;
    RoutineHandle handle = host->StartRoutine(Fetch(server.Url("/animals"), &path, &bytes));
    ASSERT_TRUE(PumpUntil(app, [&] { return !app.routines().IsRunning(handle); }));
    EXPECT_EQ(path, BundleFile(kName, 1).string());
    // The length of "animals".
    EXPECT_EQ(bytes, 7u);
}

TEST_F(BundleStoreTest, PackagePathNamesOnlyAnExistingFileOfASafeName) {
    const fs::path previous = Paths::packageFolder();
    const fs::path package = folder.path() / "package";
    fs::create_directories(package / "folder");
    std::ofstream(package / "icons") << "icons";
    // Lies exactly where "../outside" leads from the package folder, so the empty result below
    // comes from refusing the name and not from a missing file.
    std::ofstream(folder.path() / "outside") << "outside";
    // The package folder is shared by the whole process. The checks below are EXPECTs, which do
    // not return early, so the last line still restores it.
    Paths::SetPackageFolder(package);

    EXPECT_EQ(BundleStore::PackagePath("icons"), package / "icons");
    EXPECT_EQ(BundleStore::PackagePath("absent"), fs::path());
    EXPECT_EQ(BundleStore::PackagePath("folder"), fs::path());
    EXPECT_EQ(BundleStore::PackagePath("../outside"), fs::path());
    EXPECT_EQ(BundleStore::PackagePath(""), fs::path());
    Paths::SetPackageFolder(previous);
}

}  // namespace
}  // namespace engine
