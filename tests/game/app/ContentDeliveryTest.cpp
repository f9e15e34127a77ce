/*
 * Starts the whole game on the built package, online against a local server or offline, and checks
 * which books are downloaded, reported and ready to open. Start does one complete run: it listens
 * for progress, waits for BooksComplete, lets the test do more while the game is up, and counts
 * the downloads from the log. Data and cache folders last for a whole test, so calling Start twice
 * plays a second launch on the same device. The fixture gives each test an empty bundle cache and
 * restores the shared paths afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/BundleStore.h"
#include "engine/core/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Paths.h"
#include "game/app/StartSceneBuilder.h"
#include "game/content/BookStorage.h"
#include "game/content/ConfigStorage.h"
#include "game/content/ContainerRef.h"
#include "game/content/FrameCache.h"
#include "game/content/TextureManager.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/events/AssetBundleEvent.h"
#include "game/events/BookEvent.h"
#include "game/events/SceneLoaderEvents.h"
#include "game/storage/PrefsTestFolder.h"
#include "server/GameServer.h"
#include "support/FramePump.h"
#include "support/LogCapture.h"
#include "support/LoopbackGame.h"

namespace game {

namespace {

using server::GameServer;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kPackage = COLORBOOK_TEST_PACKAGE_DIR;

// The built content end to end: the start scene against the reference server serving the
// content builder's books.
class ContentDeliveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessengerInternal::Reset();
        engine::DeviceInfo::SetDeviceIdOverride("content-test-device");
        // A cache of this test's own, so that no other test's downloads count here.
        previousCache = engine::BundleStore::cacheFolder();
        cache = previousCache / "content-delivery";
        // A run that broke off may have left files here, and they would make a first start look
        // like a second one.
        std::filesystem::remove_all(cache);
        engine::BundleStore::SetCacheFolder(cache);
        previousPackage = engine::Paths::packageFolder();
        engine::Paths::SetPackageFolder(kPackage);
    }
    void TearDown() override {
        engine::Paths::SetPackageFolder(previousPackage);
        // The shared cache folder is put back before this test's own folder is deleted, so the
        // store does not point at a missing folder.
        engine::BundleStore::SetCacheFolder(previousCache);
        std::filesystem::remove_all(cache);
        engine::DeviceInfo::SetDeviceIdOverride("");
        MessengerInternal::Reset();
    }

    // What one start was seen to do. progress holds the reported values of each book in order of
    // arrival, with the values that came without a key under the empty string; served and reported
    // are counts of log lines.
    struct Run {
        std::map<std::string, std::vector<float>> progress;
        int initBooks = 0;
        size_t served = 0;
        size_t reported = 0;
    };

    // Polled from the first frame, when the storages may not exist yet, so each Instance is tested
    // before it is used. Readiness comes before the loop because an empty list of names would pass
    // it. A book is complete when its frame is cached and each of its icon views has both a
    // picture and a frame.
    static bool BooksComplete() {
        if (!BookStorage::Instance || !BookStorage::Instance->IsBookCacheReady() ||
            !ConfigStorage::Instance || !ConfigStorage::Instance->IsBookInfoCacheReady() ||
            !FrameCache::Instance) {
            return false;
        }
        for (const std::string& key : ConfigStorage::Instance->GetBookNames()) {
            if (!FrameCache::Instance->frames.count(key)) {
                return false;
            }
            for (const auto& view : BookStorage::Instance->GetIconViews(key)) {
                if (!view->icon || !view->frame) {
                    return false;
                }
            }
        }
        return true;
    }

    // One start of the game until every book is built with its thumbnails and frames; then
    // runs more of the test while the game is still up.
    Run Start(bool online, const std::function<void(engine::Application&)>& then = {}) {
        Run run;
        // Drops the listeners of an earlier Start, which refer to a Run that is gone, and comes
        // before the new ones are added.
        MessengerInternal::Reset();
        Messenger<float, std::optional<std::string>>::AddListener(
            ASSET_BUNDLE_EVENT::ASSET_BUNDLE_LOAD_PROGRESS,
            [&run](const float& p, const std::optional<std::string>& key) {
                run.progress[key.value_or("")].push_back(p);
            });
        Messenger<>::AddListener(BOOK_EVENT::INIT_BOOKS, [&run] { ++run.initBooks; });
        // Opened before the server and the game, so that it also catches what they log while
        // starting.
        LogCapture log;
        // Declared before the app and so destroyed after it: the game never outlives the server it
        // talks to.
        std::unique_ptr<GameServer> server;
        engine::Application app;
        if (online) {
            server = std::make_unique<GameServer>(LoopbackContentServerConfig());
            std::string error;
            EXPECT_TRUE(server->Start(error)) << error;
            // The ports are asked from the server only after Start has succeeded.
            EXPECT_TRUE(LoadLoopbackStartScene(app, CONNECTION_TYPE::IP_SOCKET, server->tcpPort(),
                                               server->httpPort()));
        } else {
            StartSceneData data;
            data.connection.serverIp.clear();
            data.connection.serverPort = -1;
            data.connection.ipList.list.clear();
            app.scenes().Register(0, "StartScene",
                                  [data](engine::Scene& s) { StartSceneBuilder::Build(s, data); });
            EXPECT_TRUE(app.scenes().LoadScene(0));
        }
        EXPECT_TRUE(PumpUntil(app, BooksComplete, 30s)) << "books not complete";
        // Runs before the counting, so anything the test loads here is part of the counts.
        if (then) {
            then(app);
        }
        if (online) {
            // The last reports may still be on their way to the server.
            PumpUntil(
                app, [&] { return log.Count(engine::LogType::LOG, "bundle loaded: ") >= 7; }, 2s);
        }
        run.served = log.CountContaining(engine::LogType::LOG, " served, ");
        run.reported = log.CountContaining(engine::LogType::LOG, "bundle loaded: ");
        EXPECT_EQ(log.CountContaining(engine::LogType::ERROR, "is Null!!!"), 0u);
        if (server) {
            server->Stop();
        }
        return run;
    }

    PrefsTestFolder folder;
    fs::path previousPackage;
    fs::path previousCache;
    fs::path cache;
};

// Both starts share one data folder and one cache, and nothing is cleared between them; that is
// what makes the second a return visit.
TEST_F(ContentDeliveryTest, EveryBookArrivesOnceAndTheSecondStartDownloadsNothing) {
    Run first = Start(true);
    EXPECT_GE(first.initBooks, 1);
    // Eight books less the packaged one leave seven downloads. A higher count would mean that a
    // book was fetched twice.
    EXPECT_EQ(first.served, 7u) << "every book but the packaged one, once";
    EXPECT_EQ(first.reported, 7u);
    for (const std::string& key : ConfigStorage::DefaultBookNames()) {
        ASSERT_TRUE(first.progress.count(key)) << key;
        // A loopback download may finish within one frame, so only the ends are certain.
        const std::vector<float>& p = first.progress.at(key);
        EXPECT_FLOAT_EQ(p.front(), 0) << key;
        EXPECT_FLOAT_EQ(p.back(), 1) << key;
        // Equal neighbours are allowed, but progress must not fall back, as it would if a download
        // began again.
        EXPECT_TRUE(std::is_sorted(p.begin(), p.end())) << key;
    }
    // Fatal, because the second start is meant to find the config that the first one stored.
    ASSERT_TRUE(fs::exists(engine::Paths::dataFolder() / ConfigStorage::FILE_NAME));

    Run second = Start(true);
    EXPECT_EQ(second.served, 0u);
    EXPECT_EQ(second.reported, 0u);
}

TEST_F(ContentDeliveryTest, OfflineFirstStartBuildsPlaceholdersAndThePackagedBookOpens) {
    // Filled inside the callback and checked after Start has returned. The shared pointers keep
    // the textures alive when the game is gone.
    std::shared_ptr<engine::Texture> outline;
    std::shared_ptr<engine::Texture> region;
    Run run = Start(false, [&](engine::Application& app) {
        // Eight books of 15 pages are 120 configs, present although nothing could be downloaded.
        EXPECT_EQ(BookStorage::Instance->GetAllPageConfigs().size(), 8u * 15u);
        EXPECT_FALSE(fs::exists(engine::Paths::dataFolder() / ConfigStorage::FILE_NAME));

        std::shared_ptr<ColoringPageConfig> page =
            BookStorage::Instance->GetPageConfigs("animals").at(0);
        int loadPaint = 0;
        Messenger<>::AddListener(SceneLoaderEvents::LOAD_PAINT, [&] { ++loadPaint; });
        const std::string ref = ConfigStorage::Instance->GetBookAssetBundleUrl("animals");
        // Both pictures live in the packaged bundle under the page's id, so the address is the
        // bundle's, a # and the id with its suffix. The container built from the page receives
        // them.
        for (const char* suffix : {"_region", "_outline"}) {
            EXPECT_TRUE(TextureManager::Instance->GetAssetFromStreamingAssets(
                ref + "#" + page->UniqueId + suffix,
                ContainerRef<AssetContainer<engine::Texture>>::Of(page)));
        }
        // A fatal failure here leaves only the callback, not the test; outline and region then
        // stay null and the check after Start stops the test.
        ASSERT_TRUE(PumpUntil(
            app, [&] { return loadPaint > 0; }, 10s));
        outline = page->OutlineTexture();
        region = page->RegionTexture();
    });
    // Offline there is exactly one round of building books, whereas the online test allows for
    // more than one.
    EXPECT_EQ(run.initBooks, 1);
    ASSERT_TRUE(outline && region);
    // The outline is drawn over the regions pixel for pixel, so the two must be equal in size.
    EXPECT_EQ(outline->width(), region->width());
    EXPECT_EQ(outline->height(), region->height());
    EXPECT_GT(region->width(), 432);
}

}  // namespace

}  // namespace game
