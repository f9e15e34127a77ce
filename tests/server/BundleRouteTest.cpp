/*
 * Checks the route that serves bundle files from a content folder. The fixture builds a real
 * folder tree with links that stay inside it and links that leave it. Some tests call the route
 * through a router without a socket and look at the status and the file path it picks. Others
 * start a server on the loopback address and compare the bytes that arrive, first through the
 * game's own download request and then through a raw connection.
 */
#include "server/BundleRoute.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "LoopbackClient.h"
#include "RunningServer.h"
#include "engine/net/WebRequest.h"
#include "support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"

namespace server {

namespace {

namespace fs = std::filesystem;

// Written to a file next to the content folder; the word SECRET in an answer would show that the
// route had read it.
constexpr char kSecret[] = "SECRET outside the bundle folder";

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// content/Linux/animals.16x9 (binary, larger than one write), content/Linux/inside (a link to
// it), content/Linux/outside (a link to a file beside the content folder), content/Linux/folder
// (a folder), content/away (a link to the folder above content).
class BundleRouteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp and skips the test body; with an empty root the paths
        // below would be relative to the working directory.
        ASSERT_FALSE(root.path().empty()) << "cannot create a temporary folder";
        content = root.path() / "content";
        fs::create_directories(content / "Linux" / "folder");
        // The step of 7 shares no factor with 256, so each run of 256 bytes holds every byte
        // value, zeros and line breaks included.
        for (size_t i = 0; i < 300000; ++i) {
            bundle.push_back(static_cast<char>(i * 7 % 256));
        }
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before a test reads it.
        std::ofstream(content / "Linux" / "animals.16x9", std::ios::binary) << bundle;
        std::ofstream(root.path() / "secret.txt") << kSecret;
        // A relative target is resolved from the folder of the link, so this one stays inside
        // content.
        fs::create_symlink("animals.16x9", content / "Linux" / "inside");
        fs::create_symlink(root.path() / "secret.txt", content / "Linux" / "outside");
        fs::create_directory_symlink(root.path(), content / "away");
    }
    // Runs after the locals of the test are gone, the server among them, but before the fixture's
    // members, so the temporary folder still exists.
    void TearDown() override { engine::WebRequest::Shutdown(); }

    // Each call builds its own router, so a test can use a different content folder for each
    // request. The route is registered for GET only; a HEAD request reaches it through the router.
    HttpResponse Get(const std::string& contentDir, const std::string& path,
                     const std::string& method = "GET") const {
        HttpRouter router;
        router.AddPrefix("GET", BundleRoute::kPrefix, BundleRoute::Make(contentDir));
        return router.Handle({method, path, "", false});
    }

    TemporaryFolder root{"colorbook-bundles"};
    fs::path content;
    std::string bundle;
};

TEST_F(BundleRouteTest, AnswersOnlyFilesInsideTheContentFolder) {
    LogCapture log;
    // The route answers with the path after links are resolved, so the request for inside must
    // give this same path.
    const std::string served = fs::canonical(content / "Linux" / "animals.16x9").string();
    // A well-formed name with no servable file behind it gets 404, whether it is missing, a folder
    // or a link that leads outside. A path of the wrong shape gets 400: a missing or extra part,
    // dots in front, percent escapes, or a name of 129 characters.
    const struct {
        std::string path;
        int status;
    } cases[] = {
        {"/bundles/Linux/animals.16x9", 200},
        {"/bundles/Linux/inside", 200},
        {"/bundles/Linux/missing.16x9", 404},
        {"/bundles/Linux/folder", 404},
        {"/bundles/Linux/outside", 404},
        {"/bundles/away/secret.txt", 404},
        {"/bundles/Linux/../secret.txt", 400},
        {"/bundles/../secret.txt", 400},
        {"/bundles/Linux/..", 400},
        {"/bundles/%2e%2e/secret.txt", 400},
        {"/bundles/Linux/%2e%2e%2fsecret.txt", 400},
        {"/bundles/Linux/.hidden", 400},
        {"/bundles/Linux/animals.16x9/", 400},
        {"/bundles/Linux/animals.16x9/x", 400},
        {"/bundles/Linux/", 400},
        {"/bundles/Linux", 400},
        {"/bundles//animals.16x9", 400},
        {"/bundles/", 400},
        {"/bundles/Linux/" + std::string(129, 'a'), 400},
        {"/bundles", 404},
    };
    for (const auto& [path, status] : cases) {
        const HttpResponse answer = Get(content.string(), path);
        EXPECT_EQ(answer.status, status) << path;
        EXPECT_EQ(answer.file, status == 200 ? served : "") << path;
        EXPECT_EQ(answer.body.find("SECRET"), std::string::npos) << path;
    }
    EXPECT_TRUE(
        log.Contains(engine::LogType::LOG, "bundle Linux/animals.16x9 served, 300000 bytes"));
    // The client sees the same 404 as for a missing file; only the log tells that a link was
    // refused.
    EXPECT_TRUE(log.Contains(engine::LogType::WARNING,
                             "bundle Linux/outside leads outside the content folder, refused"));
    EXPECT_EQ(Get(content.string(), "/bundles/Linux/animals.16x9", "HEAD").file, served);
}

TEST_F(BundleRouteTest, WithoutAContentFolderEveryBundleIs404) {
    LogCapture log;
    // An empty setting and a folder that does not exist give the same answer.
    for (const std::string& folder : {std::string(), (root.path() / "nowhere").string()}) {
        const HttpResponse answer = Get(folder, "/bundles/Linux/animals.16x9");
        EXPECT_EQ(answer.status, 404) << folder;
        EXPECT_EQ(answer.file, "") << folder;
    }
    // The capture spans both requests, so together they cause a single warning.
    EXPECT_EQ(log.Count(engine::LogType::WARNING), 1u);
}

TEST_F(BundleRouteTest, TheGameDownloadsABundleFromTheRunningServer) {
    ServerConfig config = RunningServer::LoopbackConfig();
    config.contentDir = content.string();
    RunningServer running(config);
    const std::string base = "http://127.0.0.1:" + std::to_string(running.server.httpPort());

    const fs::path file = root.path() / "downloaded";
    const auto request = engine::WebRequest::Download(base + "/bundles/Linux/animals.16x9", file);
    ASSERT_TRUE(running.Eventually([&] { return request->isDone(); }));
    EXPECT_EQ(request->result(), engine::WebRequest::Result::SUCCESS) << request->error();
    EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);
    EXPECT_EQ(request->downloadedBytes(), bundle.size());
    EXPECT_EQ(ReadAll(file), bundle);

    // The failed download has the same target path, and the file from the first one must survive
    // it.
    const auto missing = engine::WebRequest::Download(base + "/bundles/Linux/nothing", file);
    ASSERT_TRUE(running.Eventually([&] { return missing->isDone(); }));
    EXPECT_EQ(missing->responseCode(), 404);
    EXPECT_EQ(ReadAll(file), bundle);
}

TEST_F(BundleRouteTest, GetSendsTheFileWithItsLengthAndHeadOnlyTheHeaders) {
    ServerConfig config = RunningServer::LoopbackConfig();
    config.contentDir = content.string();
    RunningServer running(config);
    // All three requests share this connection, so a byte too many or too few in one answer would
    // spoil the next.
    LoopbackClient http(running.server.httpPort());
    for (const std::string method : {"GET", "HEAD"}) {
        http.SendRaw(method + " /bundles/Linux/animals.16x9 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        const std::optional<std::string> header = http.ReadUntil("\r\n\r\n");
        ASSERT_TRUE(header) << method;
        EXPECT_TRUE(header->starts_with("HTTP/1.1 200 OK\r\n")) << *header;
        EXPECT_NE(header->find("Content-Type: application/octet-stream\r\n"), std::string::npos)
            << *header;
        // HEAD announces the full length too, although no body follows.
        EXPECT_NE(header->find("Content-Length: 300000\r\n"), std::string::npos) << *header;
        if (method == "GET") {
            // Reads exactly the announced length, which leaves the connection at the start of the
            // next answer.
            EXPECT_EQ(http.ReadRaw(bundle.size()), bundle);
        }
    }

    // Nothing followed the headers of HEAD: the next answer starts right after them.
    http.SendRaw("GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const std::optional<std::string> ping = http.ReadUntil("\r\n\r\n");
    ASSERT_TRUE(ping);
    EXPECT_TRUE(ping->starts_with("HTTP/1.1 204")) << *ping;
}

}  // namespace

}  // namespace server
