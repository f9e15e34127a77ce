/*
 * Drives AssetBundleManager against a local HTTP server, a bundle cache and packaged files,
 * covering both preloads and loads of single assets. Results come back through callbacks that
 * store into fixture fields or locals, so a test serves its bundles, starts the work, pumps frames
 * until the callback has fired and only then compares. A bundle served with a hold stays partly
 * sent until server.Release, which lets a test look at the state in mid-download. Hit counts on
 * the server tell a download from a load out of the cache or the package.
 */
#include "game/content/AssetBundleManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/Messenger.h"
#include "game/events/AssetBundleEvent.h"
#include "game/events/CommandEvents.h"
#include "game/events/ConnectionEvent.h"
#include "game/net/BufferManager.h"
#include "protocol/CommandEnums.h"
#include "protocol/ServerCommandView.h"
#include "tests/game/content/ContentTestSupport.h"
#include "tests/support/WorkerHold.h"

namespace game {

namespace {

using content_test::ContentTest;
using content_test::TestAsset;
using engine::LogType;

class AssetBundleManagerTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // Catches the messages meant for the game server, so that tests can count the load reports
        // a preload sends out.
        Messenger<std::string>::AddListener(
            CONNECTION_EVENT::SEND_MESSAGE,
            [this](const std::string& envelope) { sent.push_back(envelope); });
    }
    // The version goes into the bundle's bytes and must match the one in the reference a test asks
    // for; the default of 3 fits the Reference("animals", 3) used throughout.
    std::string Animals(uint32_t version = 3) {
        return BundleBytes("animals", version,
                           {Image("page", "texture", Png()), Image("icon", "sprite", Png())});
    }

    // Starts a preload on the loader that records what it reports.
    void Preload(std::vector<std::string> urls) {
        (void)loader->StartRoutine(loader->LoadAssetBundlesCoroutine(
            std::move(urls), [this](float p) { progress.push_back(p); }, [this] { ended = true; },
            false));
    }

    // Turns the callback load into a blocking one by pumping frames until the answer is there. An
    // empty optional means that no answer came in time, which differs from an answer whose asset
    // is null.
    std::optional<AssetBundleResponse<engine::Texture>> LoadTexture(const AssetBundleInfo& info,
                                                                    const std::string& asset,
                                                                    bool packaged = false) {
        std::optional<AssetBundleResponse<engine::Texture>> response;
        loader->GetFromAssetBundle<engine::Texture>(
            info, asset, [&](const AssetBundleResponse<engine::Texture>& r) { response = r; }, {},
            packaged);
        // An EXPECT and not an ASSERT, because the ASSERT macros return without a value and so do
        // not compile in a function that returns one.
        EXPECT_TRUE(PumpUntil([&] { return response.has_value(); }));
        return response;
    }

    // Counts envelopes, not occurrences: the comparison adds one for an envelope that holds the
    // text anywhere, however often it appears there.
    size_t SentContaining(const std::string& text) const {
        size_t count = 0;
        for (const auto& envelope : sent) {
            count += envelope.find(text) != std::string::npos;
        }
        return count;
    }

    // Preload appends to this list and sets the flag below but resets neither, so a test that
    // preloads twice has to clear both in between.
    std::vector<float> progress;
    bool ended = false;
    std::vector<std::string> sent;
};

TEST_F(AssetBundleManagerTest, PreloadWeighsProgressBySizeAndReportsEachDownload) {
    Serve("animals", Animals(), true);
    Serve("music", BundleBytes("music", 1, {Image("page", "texture", Png())}));
    // The sizes make the weights 3 and 1 out of 4. Half of the first bundle therefore stands at
    // 0.5 * 3 / 4 = 0.375, its end at 0.75 and the end of the second at 1.0.
    const std::vector<std::string> urls = {Reference("animals", 3, "3072"),
                                           Reference("music", 1, "1024")};
    Preload(urls);
    // The first report is 0, so waiting for a value above it makes sure that part of the held
    // bundle has arrived before the share is compared.
    ASSERT_TRUE(PumpUntil([&] { return !progress.empty() && progress.back() > 0; }));
    EXPECT_FLOAT_EQ(progress.back(), 0.375f) << "half of the first bundle's share";
    server.Release();
    ASSERT_TRUE(PumpUntil([&] { return ended; }));

    // A download may finish between two frames, so only the bundle ends are sure to be seen.
    ASSERT_GE(progress.size(), 4u);
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_FLOAT_EQ(progress[progress.size() - 1], 1.0f);
    for (size_t i = 1; i < progress.size(); ++i) {
        EXPECT_GE(progress[i], progress[i - 1]) << "at " << i;
    }
    EXPECT_NE(std::find(progress.begin(), progress.end(), 0.75f), progress.end());
    const std::string base = server.Url("/Linux/");
    EXPECT_EQ(SentContaining(base + "animals#3"), 1u) << "size 3072 is sent as 3";
    EXPECT_EQ(SentContaining(base + "music#1"), 1u);
    EXPECT_EQ(loader->FindAssetBundleCache("animals"), nullptr) << "preloads keep nothing open";

    // The same versions again come from the cache: no download, nothing to report.
    progress.clear();
    ended = false;
    Preload(urls);
    ASSERT_TRUE(PumpUntil([&] { return ended; }));
    // With both bundles cached there are no reports in mid-download, so the list is exact: the
    // start, then one value per finished bundle.
    EXPECT_EQ(progress, (std::vector<float>{0, 0.75f, 1.0f}));
    EXPECT_EQ(Hits("animals"), 1);
    EXPECT_EQ(SentContaining("animals#3"), 1u);
}

TEST_F(AssetBundleManagerTest, BundlesWithoutSizeWeighOneEachAndFailuresStillAdvance) {
    LogCapture logs;
    Serve("broken", "this is not a zip");
    // Neither reference gives a size, so each bundle weighs 1 and progress is not scaled to end at
    // 1: it goes from 0 over 1 to 2. The first download fails outright and the second arrives but
    // does not open, yet each moves progress on by its full weight.
    Preload({Reference("missing", 1), Reference("broken", 2)});
    ASSERT_TRUE(PumpUntil([&] { return ended; }));
    // Reports during a download come and go with the frames; each bundle's end is certain.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_NE(std::find(progress.begin(), progress.end(), 1.0f), progress.end());
    EXPECT_EQ(progress.back(), 2.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GE(logs.Count(LogType::ERROR), 2u);
    EXPECT_FALSE(engine::BundleStore::IsCached("broken", 2)) << "a bad download is dropped";
    EXPECT_EQ(SentContaining("broken"), 0u) << "a download that does not open is not loaded";
}

// The server's preload list as it arrives: an envelope on the transports' receive path.
bool ServerOrdersPreload(BufferManager& buffers,
                         const std::optional<std::vector<std::string>>& urls) {
    return buffers.ReceiveCommand(
        protocol::ServerCommandView(protocol::COMMAND_FAMILY::ITEM,
                                    static_cast<int32_t>(protocol::ITEM_COMMAND::ASSET_BUNDLES),
                                    urls)
            .ToJson());
}

TEST_F(AssetBundleManagerTest, ServerListReplacesTheRunningServerPreload) {
    std::vector<float> broadcast;
    int loaded = 0;
    Messenger<float, std::optional<std::string>>::AddListener(
        ASSET_BUNDLE_EVENT::ASSET_BUNDLE_LOAD_PROGRESS,
        [&](const float& p, const std::optional<std::string>& key) {
            // Progress of a preload ordered by the server is broadcast without a key.
            EXPECT_FALSE(key.has_value());
            broadcast.push_back(p);
        });
    Messenger<>::AddListener(ASSET_BUNDLE_EVENT::ASSET_BUNDLES_LOADED, [&] { ++loaded; });
    Serve("animals", Animals(), true);
    Serve("music", BundleBytes("music", 1, {Image("page", "texture", Png())}));

    BufferManager buffers;
    ASSERT_TRUE(ServerOrdersPreload(buffers, std::vector<std::string>{Reference("animals", 3)}));
    // Waits until the first list's download is under way. The hold keeps it unfinished, so the
    // second list is certain to arrive while the first is still running.
    ASSERT_TRUE(PumpUntil([&] { return Hits("animals") == 1; }));
    ASSERT_TRUE(ServerOrdersPreload(buffers, std::vector<std::string>{Reference("music", 1)}));
    // The loopback server answers one connection at a time.
    server.Release();
    ASSERT_TRUE(PumpUntil([&] { return loaded == 1; }));
    // Goes on pumping after the first end was seen, so that a second end from the replaced list
    // would have time to show up in the count.
    PumpFor(app, std::chrono::milliseconds(100));
    EXPECT_EQ(loaded, 1) << "the replaced list never ends";
    EXPECT_EQ(broadcast.back(), 1.0f);
    EXPECT_TRUE(engine::BundleStore::IsCached("music", 1));
}

TEST_F(AssetBundleManagerTest, ServerListWithoutDataStartsNoPreload) {
    LogCapture logs;
    int loaded = 0;
    Messenger<>::AddListener(ASSET_BUNDLE_EVENT::ASSET_BUNDLES_LOADED, [&] { ++loaded; });
    BufferManager buffers;
    // The command itself is still accepted, so ReceiveCommand returns true; the absent list shows
    // only in the warning and in the load event that never comes.
    ASSERT_TRUE(ServerOrdersPreload(buffers, std::nullopt));
    PumpFor(app, std::chrono::milliseconds(50));
    EXPECT_EQ(loaded, 0);
    EXPECT_TRUE(
        logs.Contains(LogType::WARNING, "The server sent no readable list of bundles to preload."));
}

TEST_F(AssetBundleManagerTest, AnAssetLoadedFirstAnswersBeforeTheLoadsWaitingForAPlace) {
    Package("animals", Animals());
    const AssetBundleInfo info = AssetBundleInfo::FromUrl(Reference("animals", 3));
    std::vector<int> answered;
    // The id travels in the request's data and comes back in the response, which is how an answer
    // is matched to its request. The last two arguments ask for the packaged bundle and for a
    // place at the head of the waiting line.
    const auto load = [&](const std::string& asset, int id, bool first) {
        loader->GetFromAssetBundle<engine::Texture>(
            info, asset,
            [&answered](const AssetBundleResponse<engine::Texture>& r) {
                EXPECT_TRUE(r.asset);
                answered.push_back(std::any_cast<int>(r.data.at(0)));
            },
            {std::any(id)}, true, first);
    };
    // One worker, so that the loads' decodes run one at a time in the order they were posted.
    const WorkerHold hold(1);
    // Two more than may run at once, so the loads with ids loads - 2 and loads - 1 are still
    // waiting when the icon is asked for. Those are the two it has to overtake; loads that already
    // hold a place may well answer before it.
    const int loads = static_cast<int>(AssetBundleManager::MAX_ACTIVE_REQUESTS) + 2;
    for (int i = 0; i < loads; ++i) {
        load("page", i, false);
    }
    load("icon", -1, true);
    ASSERT_TRUE(PumpUntil([&] { return answered.size() == static_cast<size_t>(loads) + 1; }));
    // Gives the position of an id in the order of answers. The wait above has seen every answer
    // come in, so the search finds each id that is asked for.
    const auto at = [&answered](int id) {
        return std::find(answered.begin(), answered.end(), id) - answered.begin();
    };
    // The page waits only for a place to come free, not for the loads queued before it.
    EXPECT_LT(at(-1), at(loads - 2));
    EXPECT_LT(at(-1), at(loads - 1));
}

TEST_F(AssetBundleManagerTest, TwoRequestsForOneBundleOpenItOnceAndReleaseIt) {
    Serve("animals", Animals(), true);
    const AssetBundleInfo info = AssetBundleInfo::FromUrl(Reference("animals", 3));
    std::vector<AssetBundleResponse<engine::Texture>> responses;
    for (int i = 0; i < 2; ++i) {
        loader->GetFromAssetBundle<engine::Texture>(
            info, "page",
            [&](const AssetBundleResponse<engine::Texture>& r) { responses.push_back(r); },
            {std::any(i)});
    }
    // With the download held, both requests are pending here while the server has seen only one
    // hit, so the second request shares the first one's download.
    ASSERT_TRUE(PumpUntil([&] { return Hits("animals") == 1; }));
    EXPECT_TRUE(loader->IsBundleLoading("animals"));
    server.Release();
    ASSERT_TRUE(PumpUntil([&] { return responses.size() == 2; }));
    // The two loads run side by side, so either may answer first.
    std::vector<int> answered;
    for (const auto& response : responses) {
        ASSERT_TRUE(response.asset);
        EXPECT_EQ(response.asset->width(), 4);
        EXPECT_EQ(response.assetName, "page");
        answered.push_back(std::any_cast<int>(response.data.at(0)));
    }
    std::sort(answered.begin(), answered.end());
    EXPECT_EQ(answered, (std::vector<int>{0, 1}));
    EXPECT_EQ(Hits("animals"), 1);
    const AssetBundleCache* cached = loader->FindAssetBundleCache("animals");
    ASSERT_NE(cached, nullptr) << "bundles opened for assets stay open";
    // Each load holds a reference to the bundle while it reads from it. Zero shows that both were
    // given back, although the bundle itself stays open.
    EXPECT_EQ(cached->referencedCount, 0);
    EXPECT_FALSE(loader->IsBundleLoading("animals"));
}

TEST_F(AssetBundleManagerTest, BadBundlesAndAssetsGiveNoAssetAndAreDroppedFromTheCache) {
    const std::string good = Animals();
    struct Case {
        const char* what;
        std::string bytes;
        std::string asset;
        std::string log;
    };
    // The first two cases fail while the bundle is opened and log its name. The last two open it
    // and fail on the asset, so their log text is left empty and only the presence of an error is
    // checked. In all four the asset is null and the cached copy is gone afterwards.
    const std::vector<Case> cases = {
        {"corrupt", std::string(good.size(), 'x'), "page", "loaded bundle animals is Null!!!"},
        {"truncated", good.substr(0, good.size() / 2), "page", "loaded bundle animals is Null!!!"},
        {"missing asset", good, "nothing", ""},
        {"image that does not decode",
         BundleBytes("animals", 3, {Image("page", "texture", "not a png at all")}), "page", ""},
    };
    uint32_t version = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps the errors of earlier cases out of the count.
        LogCapture logs;
        // Each case its own version, so that no opened bundle is reused.
        const std::string name = "animals";
        Serve(name, c.bytes);
        const std::string reference = Reference(name, version);
        auto response = LoadTexture(AssetBundleInfo::FromUrl(reference), c.asset);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->asset, nullptr);
        EXPECT_GE(logs.Count(LogType::ERROR), 1u);
        if (!c.log.empty()) {
            EXPECT_TRUE(logs.Contains(LogType::ERROR, c.log + " url: " + reference));
        }
        EXPECT_FALSE(engine::BundleStore::IsCached(name, version));
        ++version;
        // A bundle that opened stays open; start the next case with a fresh loader.
        engine::Object::Destroy(loader->gameObject());
        app.Step(0.02);
        // The fixture's pointer has to be replaced as well, since LoadTexture goes through it in
        // the next case and the old component's object has been destroyed.
        loader = engine::GameObject::Create("Loader")->AddComponent<AssetBundleManager>();
    }
}

TEST_F(AssetBundleManagerTest, AnEmptyOrGarbageCachedCopyIsDroppedAndTheNextLoadDownloadsIt) {
    // The two cases use different bundle names, so the bundle opened by the first cannot answer
    // for the second and one loader serves both.
    const std::vector<std::pair<std::string, std::string>> cases{{"empty", ""},
                                                                 {"garbage", "not a zip at all"}};
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Follows the cache's own layout of name, version and file, so the loader takes the
        // planted file for a finished download of version 3.
        const std::filesystem::path cached = folder.path() / "cache" / name / "3" / "bundle";
        std::filesystem::create_directories(cached.parent_path());
        // The stream is a temporary and closes at the end of this statement, so the bytes are on
        // disk before the load starts.
        std::ofstream(cached, std::ios::binary) << bytes;
        Serve(name, BundleBytes(name, 3, {Image("page", "texture", Png())}));
        const AssetBundleInfo info = AssetBundleInfo::FromUrl(Reference(name, 3));
        auto first = LoadTexture(info, "page");
        ASSERT_TRUE(first);
        EXPECT_EQ(first->asset, nullptr);
        EXPECT_EQ(Hits(name), 0) << "the cached copy was taken";
        // The first load dropped the bad copy, so the same request now misses the cache and goes
        // to the server, which gives the single hit.
        auto second = LoadTexture(info, "page");
        ASSERT_TRUE(second);
        EXPECT_NE(second->asset, nullptr);
        EXPECT_EQ(Hits(name), 1);
        EXPECT_TRUE(engine::BundleStore::IsCached(name, 3));
    }
}

TEST_F(AssetBundleManagerTest, PackagedBundlesOpenWithoutDownload) {
    Package("animals", Animals());
    const AssetBundleInfo info = AssetBundleInfo::FromUrl(Reference("animals", 3));
    auto response = LoadTexture(info, "page", true);
    ASSERT_TRUE(response && response->asset);
    EXPECT_EQ(Hits("animals"), 0);

    // Makes preloads read from the package as well. The absent bundle is not looked for on the
    // server, and it still counts as one step, which gives 0, 1, 2.
    loader->UseStreamingAssets = true;
    Preload({Reference("animals", 3), Reference("absent", 1)});
    ASSERT_TRUE(PumpUntil([&] { return ended; }));
    EXPECT_EQ(progress, (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(Hits("absent"), 0);
}

TEST_F(AssetBundleManagerTest, SceneBundlesStayOpenAfterTheirPreload) {
    Serve("lobby", BundleBytes("lobby", 1, {}));
    Serve("music", BundleBytes("music", 1, {}));
    // The type decides what happens after a preload: the sb bundle stays open and can be fetched
    // by name, while the other is closed again.
    Preload({Reference("lobby", 1, "", "sb"), Reference("music", 1)});
    ASSERT_TRUE(PumpUntil([&] { return ended; }));
    EXPECT_NE(loader->GetSceneBundle("lobby"), nullptr);
    EXPECT_EQ(loader->GetSceneBundle("music"), nullptr);
}

TEST_F(AssetBundleManagerTest, SpritesComeFromTheSpriteCacheOnceDecoded) {
    Serve("animals", Animals());
    const AssetBundleInfo info = AssetBundleInfo::FromUrl(Reference("animals", 3));
    std::vector<std::shared_ptr<engine::Sprite>> got;
    auto load = [&] {
        loader->GetFromAssetBundle<engine::Sprite>(
            info, "icon",
            [&](const AssetBundleResponse<engine::Sprite>& r) { got.push_back(r.asset); }, {});
    };
    load();
    ASSERT_TRUE(PumpUntil([&] { return got.size() == 1; }));
    load();
    ASSERT_TRUE(PumpUntil([&] { return got.size() == 2; }));
    ASSERT_TRUE(got[0]);
    // Comparing the pointers shows that the second load gave back the sprite decoded by the first
    // and did not build an equal one.
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(loader->FindAssetBundleCache("animals")->referencedCount, 0)
        << "the cached sprite needed no bundle";
}

TEST_F(AssetBundleManagerTest, ArraysAndNamedSetsLoadTogether) {
    TestAsset sheet = Image("sheet", "texture", Png());
    // Two 2 by 2 frames side by side; the second starts at x = 2, which the check of the array's
    // order relies on.
    sheet.entry["subAssets"] = {{{"name", "f0"}, {"rect", {0, 0, 2, 2}}},
                                {{"name", "f1"}, {"rect", {2, 0, 2, 2}}}};
    Serve("animals", BundleBytes("animals", 3, {sheet, Image("page", "texture", Png())}));
    const AssetBundleInfo info = AssetBundleInfo::FromUrl(Reference("animals", 3));

    std::optional<AssetBundleResponseArray<engine::Sprite>> array;
    loader->GetArrayFromAssetBundle<engine::Sprite>(
        info, "sheet", [&](const AssetBundleResponseArray<engine::Sprite>& r) { array = r; }, {});
    std::optional<AssetBundleResponseDictionary<engine::Texture>> set;
    loader->GetDictionatyFromAssetBundle<engine::Texture>(
        info, {"page", "sheet", "nothing"},
        [&](const AssetBundleResponseDictionary<engine::Texture>& r) { set = r; }, {});
    ASSERT_TRUE(PumpUntil([&] { return array && set; }));
    ASSERT_TRUE(array->assets);
    ASSERT_EQ(array->assets->size(), 2u);
    EXPECT_EQ((*array->assets)[1]->rect().x, 2);
    EXPECT_TRUE(set->assets.at("page"));
    EXPECT_TRUE(set->assets.at("sheet"));
    // A name that the bundle lacks keeps its entry with a null asset, so one bad name does not
    // cost the caller the rest of the set.
    EXPECT_EQ(set->assets.at("nothing"), nullptr);

    // A bundle that cannot be had answers neither.
    LogCapture logs;
    const AssetBundleInfo absent = AssetBundleInfo::FromUrl(Reference("absent", 1));
    bool answered = false;
    loader->GetArrayFromAssetBundle<engine::Sprite>(
        absent, "sheet", [&](const AssetBundleResponseArray<engine::Sprite>&) { answered = true; },
        {});
    loader->GetDictionatyFromAssetBundle<engine::Texture>(
        absent, {"page"},
        [&](const AssetBundleResponseDictionary<engine::Texture>&) { answered = true; }, {});
    // Neither callback is expected, so there is no answer to wait for; the loader has to come to
    // rest before their silence means anything. Loads of a single asset differ here, as they
    // answer with a null asset.
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(answered);
    EXPECT_EQ(logs.Count(LogType::ERROR, "loaded bundle absent is Null!!! url: " + absent.rawUrl),
              2u);
}

}  // namespace

}  // namespace game
