#include "game/content/ConfigStorage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Paths.h"
#include "game/app/StartSceneBuilder.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/events/AssetBundleEvent.h"
#include "game/events/BookEvent.h"
#include "game/events/CommandEvents.h"
#include "game/events/ConnectionEvent.h"
#include "game/events/LobbyEvent.h"
#include "game/net/DevelopmentManager.h"
#include "game/net/InternetChecker.h"
#include "game/net/SubscribeContext.h"
#include "game/screen/ResolutionsController.h"
#include "protocol/CommandEnums.h"
#include "tests/game/content/ContentTestSupport.h"
#include "tests/support/LogCapture.h"

namespace game {

namespace {

using engine::LogType;

protocol::BookInfo Book(const std::string& key, int pages, const std::string& url = {}) {
    protocol::BookInfo record{key, url, {}};
    for (int i = 0; i < pages; ++i) {
        record.pages.push_back(key + "_page" + std::to_string(i));
    }
    return record;
}

std::vector<protocol::BookInfo> AllBooks(int pages = 15) {
    std::vector<protocol::BookInfo> list;
    for (const std::string& key : ConfigStorage::DefaultBookNames()) {
        list.push_back(Book(key, pages));
    }
    return list;
}

// The store on its own object, a data folder of its own and an internet checker that only
// reports what the test sets; server traffic and the store's broadcasts are recorded.
class ConfigStorageTest : public content_test::DataFolderTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DataFolderTest::SetUp());
        StartSceneBuilder::SetItemBufferHooks();

        auto* checkerObject = engine::GameObject::Create("InternetChecker");
        checkerObject->SetActive(false);
        checker = checkerObject->AddComponent<InternetChecker>();
        InternetChecker::Instance = checker;
        SetServer(false);

        Messenger<std::string>::AddListener(
            CONNECTION_EVENT::SEND_MESSAGE,
            [this](const std::string& envelope) { sent.push_back(envelope); });
        Messenger<>::AddListener(BOOK_EVENT::INIT_BOOKS, [this] { ++initBooks; });
        Messenger<>::AddListener(ConfigStorage::kClientNeedsUpdate, [this] { ++needsUpdate; });
        Messenger<>::AddListener(LOBBY_EVENT::FREEZE, [this] { ++freezes; });

        store = engine::GameObject::Create("Config")->AddComponent<ConfigStorage>();
    }
    void TearDown() override {
        InternetChecker::Instance = nullptr;
        DataFolderTest::TearDown();
    }

    void SetServer(bool reachable) {
        checker->availableInternet = reachable;
        checker->availableServer = reachable;
    }
    std::filesystem::path File() const { return folder.path() / ConfigStorage::FILE_NAME; }
    void WriteFile(const std::vector<protocol::BookInfo>& list) const {
        store->SaveToFile(store->PATH, list);
    }
    std::string FileText() const {
        std::ifstream in(File());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    const protocol::BookInfo& Cached(const std::string& key) const {
        return store->bookInfoCache->at(key);
    }
    size_t SentContaining(const std::string& text) const {
        size_t count = 0;
        for (const auto& envelope : sent) {
            count += envelope.find(text) != std::string::npos;
        }
        return count;
    }
    static std::string Suffix() { return ResolutionsController::GetCurrResolutionSufixName(); }
    static std::string PackagedAnimals() {
        return ConfigStorage::PackagedBundleUrl("animals" + Suffix());
    }

    InternetChecker* checker = nullptr;
    ConfigStorage* store = nullptr;
    std::vector<std::string> sent;
    int initBooks = 0;
    int needsUpdate = 0;
    int freezes = 0;
};

TEST_F(ConfigStorageTest, BuiltInReferencesAndKeys) {
    EXPECT_EQ(store->PATH, File().string());
    EXPECT_EQ(store->GetMaxBooks(), 8);
    EXPECT_EQ(store->GetOpenBookNames(), store->GetBookNames());
    EXPECT_TRUE(ConfigStorage::IsPackagedBook("animals"));
    EXPECT_FALSE(ConfigStorage::IsPackagedBook("music"));
    EXPECT_EQ(ConfigStorage::GetIconsBundleURL(), "ab%http://127.0.0.1/packaged/%icons%0%300");
    EXPECT_EQ(ConfigStorage::PackagedBundleUrl("animals.16x9"),
              "ab%http://127.0.0.1/packaged/%animals.16x9%0%1577135");
    EXPECT_EQ(store->GetBookAssetBundleUrl("animals"), PackagedAnimals());
    EXPECT_TRUE(log.Contains(LogType::LOG, ">>>>>>>>BUNDLE URL:" + PackagedAnimals()));
    EXPECT_EQ(store->GetBookAssetBundleUrl("music"), "") << "no configuration yet";

    const std::vector<std::string> music = ConfigStorage::GetPlaceholderPageNames("music");
    ASSERT_EQ(music.size(), 15u);
    EXPECT_EQ(music.front(), "0_music");
    EXPECT_EQ(music.back(), "14_music");

    EXPECT_FALSE(store->GetBookKey(0)) << "no records yet";
    store->bookInfoCache.emplace();
    (*store->bookInfoCache)["music"] = Book("music", 15);
    (*store->bookInfoCache)["animals"] = Book("animals", 15);
    // The number of records sets the limit, but the key comes from the list of names. With two
    // records, music and animals, index 1 gives "dinosaurs", which has no record, and index 2 is
    // refused.
    EXPECT_EQ(store->GetBookKey(0), "animals");
    EXPECT_EQ(store->GetBookKey(1), "dinosaurs") << "the key of bookNames, not of the records";
    EXPECT_FALSE(store->GetBookKey(2));
    EXPECT_FALSE(store->GetBookKey(-1));
    EXPECT_EQ(store->IndexOfBook("music"), 2);
    EXPECT_EQ(store->IndexOfBook("comics"), -1);
}

// With neither a file nor a network, all eight books get placeholder pages, but only the packaged
// one has a bundle that can be loaded.
TEST_F(ConfigStorageTest, FirstStartWithoutNetworkUsesPlaceholdersAndCountsOnlyThePackagedBook) {
    store->SubscribeOffline();

    EXPECT_TRUE(
        log.Contains(LogType::ERROR, "NO CONFIG + NO INTERNET ON FIRST LAUNCH s=False i=False"));
    EXPECT_EQ(initBooks, 1);
    EXPECT_FALSE(store->isFirstLaunch);
    ASSERT_TRUE(store->bookInfoCache);
    ASSERT_EQ(store->bookInfoCache->size(), 8u);
    for (const std::string& key : store->GetBookNames()) {
        EXPECT_EQ(Cached(key).pages, ConfigStorage::GetPlaceholderPageNames(key)) << key;
        if (key != "animals") {
            EXPECT_EQ(Cached(key).bundleURL, "") << key;
        }
    }
    // The local answer replaced the suffix-less placeholder reference.
    EXPECT_EQ(Cached("animals").bundleURL, PackagedAnimals());
    // Placeholders stay in memory. A file here would pass for a real configuration on the next
    // start.
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_TRUE(sent.empty()) << "nothing goes to the server offline";
    EXPECT_EQ(freezes, 1) << "only the packaged book's load starts";

    // Books without an address must not hold the count, or the cache would never be ready.
    EXPECT_EQ(store->waitLoadingAB, 1);
    // One load is pending, which holds back the cache's readiness but not that of the open books.
    // The broadcast below ends that load, takes the count from 1 to 0 and makes the cache ready.
    EXPECT_FALSE(store->IsBookInfoCacheReady());
    EXPECT_TRUE(store->IsBooksOpenReady());
    Messenger<std::string>::Broadcast(ASSET_BUNDLE_EVENT::ASSET_BUNDLE_SINGLE_LOADED, "animals");
    EXPECT_EQ(store->waitLoadingAB, 0);
    EXPECT_TRUE(store->IsBookInfoCacheReady());

    store->SubscribeOffline();
    EXPECT_EQ(initBooks, 1) << "the configuration is taken once a run";
}

TEST_F(ConfigStorageTest, CachedFileIsUsedOfflineAndShortBooksLoseTheirBundle) {
    std::vector<protocol::BookInfo> list = AllBooks();
    list[2] = Book("music", 10, "ab%http://host/%music.4x3%3");
    list[1].bundleURL = "ab%http://host/%dinosaurs.4x3%2";
    WriteFile(list);

    store->GetConfig(store->PATH);

    EXPECT_EQ(initBooks, 1);
    EXPECT_FALSE(
        log.Contains(LogType::ERROR, "NO CONFIG + NO INTERNET ON FIRST LAUNCH s=False i=False"));
    EXPECT_EQ(Cached("music").bundleURL, "");
    EXPECT_EQ(Cached("dinosaurs").bundleURL, "ab%http://host/%dinosaurs.4x3%2");
    const std::optional<std::vector<protocol::BookInfo>> saved =
        ConfigStorage::ReadBookInfos(store->PATH);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->size(), 8u);
    EXPECT_EQ((*saved)[2].bundleURL, "") << "the file is rewritten without the reference";
    EXPECT_EQ((*saved)[2].pages.size(), 10u) << "pages are replaced only in memory";
    // Offline the books with an address answer locally and start their loads.
    EXPECT_EQ(store->waitLoadingAB, 2);
    EXPECT_EQ(freezes, 2);

    EXPECT_EQ(store->GetBookPageNames("music"), ConfigStorage::GetPlaceholderPageNames("music"));
    EXPECT_EQ(store->GetBookPageNames("dinosaurs"), list[1].pages);
}

TEST_F(ConfigStorageTest, CachedFileThatDoesNotParseCountsAsMissing) {
    // The four texts fail in different ways: cut off in the middle, an array at the top, no "list"
    // key, and a number where the pages should be an array.
    for (const std::string& text :
         {std::string("{\"list\": [{\"bookName\": "), std::string("[1, 2]"),
          std::string("{\"other\": []}"), std::string("{\"list\": [{\"pages\": 7}]}")}) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // it is read. The last of the four texts is still in the file when GetConfig runs below.
        std::ofstream(File()) << text;
        EXPECT_FALSE(ConfigStorage::ReadBookInfos(store->PATH)) << text;
    }
    store->GetConfig(store->PATH);
    EXPECT_TRUE(
        log.Contains(LogType::ERROR, "NO CONFIG + NO INTERNET ON FIRST LAUNCH s=False i=False"));
    EXPECT_EQ(store->bookInfoCache->size(), 8u);
    EXPECT_EQ(initBooks, 1);
}

TEST_F(ConfigStorageTest, ServerListIsSortedFilteredAndSavedPrettyPrinted) {
    SetServer(true);
    std::vector<protocol::BookInfo> fromServer = {Book("music", 14, "ab%http://host/%music.4x3%1"),
                                                  Book("comics", 15), Book("animals", 14),
                                                  Book("music", 20)};

    store->RecieveNewConfig(fromServer);

    EXPECT_TRUE(log.Contains(LogType::ERROR, "OLD CONFIG IS NULL! PATH=" + store->PATH));
    EXPECT_EQ(needsUpdate, 0);
    EXPECT_EQ(initBooks, 1);
    ASSERT_EQ(store->bookInfoCache->size(), 2u);
    EXPECT_EQ(Cached("music").pages.size(), 14u) << "the first of the duplicates counts";
    EXPECT_EQ(Cached("animals").bundleURL, PackagedAnimals());
    EXPECT_EQ(SentContaining("music" + Suffix()), 1u) << "the server is asked for music";
    EXPECT_EQ(SentContaining("animals"), 0u) << "the packaged book is answered locally";
    EXPECT_EQ(store->waitLoadingAB, 2);

    std::string expected = "{\n    \"list\": [\n";
    for (const protocol::BookInfo& book : {Cached("animals"), Cached("music")}) {
        expected += "        {\n            \"bookName\": \"" + book.bookName +
                    "\",\n            \"bundleURL\": \"" + book.bundleURL +
                    "\",\n            \"pages\": [\n";
        for (size_t i = 0; i < book.pages.size(); ++i) {
            expected += "                \"" + book.pages[i] + "\"" +
                        (i + 1 < book.pages.size() ? ",\n" : "\n");
        }
        expected +=
            std::string("            ]\n        }") + (book.bookName == "animals" ? ",\n" : "\n");
    }
    expected += "    ]\n}";
    EXPECT_EQ(FileText(), expected);
}

TEST_F(ConfigStorageTest, ServerChangesAreMergedIntoTheCachedList) {
    std::vector<protocol::BookInfo> cached = {Book("animals", 15),
                                              Book("dinosaurs", 15, "ab%h%dinosaurs%1"),
                                              Book("music", 15, "ab%h%music.4x3%4")};
    WriteFile(cached);
    SetServer(true);

    protocol::BookInfo music = Book("music", 16, "ab%h%music.4x3%9");
    protocol::BookInfo technics = Book("technics", 15);
    store->RecieveNewConfig(std::vector<protocol::BookInfo>{technics, cached[0], music});

    EXPECT_TRUE(log.Contains(LogType::WARNING, "new pages for book music"));
    EXPECT_TRUE(log.Contains(LogType::ERROR, "Different configs!!"));
    EXPECT_EQ(needsUpdate, 1);
    EXPECT_EQ(Cached("music").pages, music.pages);
    EXPECT_EQ(Cached("music").bundleURL, "ab%h%music.4x3%4") << "the cached address stays";
    EXPECT_EQ(Cached("dinosaurs").pages, cached[1].pages) << "a book the server dropped stays";
    EXPECT_TRUE(store->bookInfoCache->contains("technics"));
    const std::optional<std::vector<protocol::BookInfo>> saved =
        ConfigStorage::ReadBookInfos(store->PATH);
    ASSERT_TRUE(saved);
    std::vector<std::string> order;
    for (const protocol::BookInfo& book : *saved) {
        order.push_back(book.bookName);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"animals", "dinosaurs", "music", "technics"}))
        << "new books go after the cached ones";

    log.Clear();
    store->RecieveNewConfig(*saved);
    EXPECT_EQ(needsUpdate, 1) << "the same list again changes nothing";
    EXPECT_FALSE(log.Contains(LogType::ERROR, "Different configs!!"));
}

// An empty optional stands for a list that could not be read. The store then takes all eight books
// from the file and reports no update.
TEST_F(ConfigStorageTest, UnreadableServerListFallsBackToTheCachedFile) {
    WriteFile(AllBooks());
    SetServer(true);
    store->RecieveNewConfig(std::nullopt);
    EXPECT_EQ(initBooks, 1);
    EXPECT_EQ(store->bookInfoCache->size(), 8u);
    EXPECT_EQ(needsUpdate, 0);
}

TEST_F(ConfigStorageTest, ReferenceNamingTwoBooksUpdatesBothAndStartsTwoLoads) {
    WriteFile(AllBooks());
    store->GetConfig(store->PATH);
    freezes = 0;

    const std::string url = "ab%http://host/%music_dinosaurs.4x3%1";
    Messenger<std::string>::Broadcast(protocol::ITEM_COMMAND::GET_BOOK_ASSET_BUNDLE, url);

    EXPECT_EQ(freezes, 2);
    EXPECT_EQ(Cached("music").bundleURL, url);
    EXPECT_EQ(Cached("dinosaurs").bundleURL, url);
    EXPECT_EQ(Cached("animals").bundleURL, PackagedAnimals()) << "a book the address does not name";
    const std::optional<std::vector<protocol::BookInfo>> saved =
        ConfigStorage::ReadBookInfos(store->PATH);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->size(), 8u) << "a full cache is saved in bookNames order";
    EXPECT_EQ((*saved)[1].bundleURL, url);
    EXPECT_EQ((*saved)[2].bundleURL, url);
}

TEST_F(ConfigStorageTest, BundleAddressForABookWithoutRecordIsIgnored) {
    // The first call finds no cache at all and the second an empty one. Each starts a load, hence
    // two freezes, but neither creates a record or a file.
    store->RecieveBundleUrl("ab%http://host/%music.4x3%1");
    store->bookInfoCache.emplace();
    store->RecieveBundleUrl("ab%http://host/%music.4x3%1");
    EXPECT_TRUE(store->bookInfoCache->empty());
    EXPECT_EQ(freezes, 2) << "the load still starts";
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(ConfigStorageTest, AddressListSavesEachBookAndFreezesOnce) {
    WriteFile(AllBooks());
    store->GetConfig(store->PATH);
    freezes = 0;
    const std::vector<std::string> urls = {"ab%h%music.4x3%1", "ab%h%monster.4x3%2"};
    Messenger<std::optional<std::vector<std::string>>>::Broadcast(
        protocol::ITEM_COMMAND::GET_ALL_BOOK_ASSET_BUNDLES, urls);
    EXPECT_EQ(freezes, 1);
    EXPECT_EQ(Cached("music").bundleURL, urls[0]);
    EXPECT_EQ(Cached("monster").bundleURL, urls[1]);
}

TEST_F(ConfigStorageTest, LoadEndsReleaseTheCount) {
    // The count starts at 2, stays there for the empty key, drops to 1 for music, rises to 2 with
    // IncrementWaiter and falls to 0 at the end of the list.
    store->waitLoadingAB = 2;
    store->OnABLoaded("");
    EXPECT_EQ(store->waitLoadingAB, 2) << "an empty key releases nothing";
    store->OnABLoaded("music");
    EXPECT_EQ(store->waitLoadingAB, 1);
    store->IncrementWaiter();
    Messenger<>::Broadcast(ASSET_BUNDLE_EVENT::ASSET_BUNDLES_LOADED);
    EXPECT_EQ(store->waitLoadingAB, 0) << "the end of a list releases everything";
}

TEST_F(ConfigStorageTest, ServerConfigurationIsAskedForOnlyInTheFirstOnlinePeriod) {
    SetServer(true);
    store->SubscribeOnline();
    EXPECT_FALSE(store->isFirstLaunch);
    Messenger<bool>::Broadcast(DevelopmentManager::DEVELOPMENT_EVENT::NEED_UPDATE, true);
    EXPECT_EQ(SentContaining("\"command\":7001"), 0u)
        << "an update is needed: no configuration request";
    Messenger<bool>::Broadcast(DevelopmentManager::DEVELOPMENT_EVENT::NEED_UPDATE, false);
    EXPECT_EQ(SentContaining("\"command\":7001"), 1u);
    ASSERT_TRUE(store->bookInfoCache);
    EXPECT_TRUE(store->bookInfoCache->empty());

    Messenger<std::optional<std::vector<protocol::BookInfo>>>::Broadcast(
        protocol::INFO_COMMAND::BOOKS_INFO, AllBooks());
    EXPECT_EQ(initBooks, 1);
    EXPECT_EQ(store->bookInfoCache->size(), 8u);

    store->SubscribeOffline();
    EXPECT_EQ(initBooks, 1) << "not the first launch any more";
    Messenger<bool>::Broadcast(DevelopmentManager::DEVELOPMENT_EVENT::NEED_UPDATE, false);
    EXPECT_EQ(SentContaining("\"command\":7001"), 1u) << "the handlers are gone while offline";

    store->SetFirstLaunchTrue();
    store->SubscribeOnline();
    Messenger<bool>::Broadcast(DevelopmentManager::DEVELOPMENT_EVENT::NEED_UPDATE, false);
    EXPECT_EQ(SentContaining("\"command\":7001"), 2u) << "re-armed";
}

TEST_F(ConfigStorageTest, ForcedOfflineTakesTheConfigurationAgainOnlyWhileItIsIncomplete) {
    auto* contextObject = engine::GameObject::Create("SubscribeContext");
    contextObject->SetActive(false);
    auto* context = contextObject->AddComponent<SubscribeContext>();
    context->subscribersGO = {store->gameObject()};
    contextObject->SetActive(true);

    store->SubscribeOffline();
    ASSERT_EQ(initBooks, 1);
    ASSERT_FALSE(store->IsBookInfoCacheReady()) << "the packaged book is still loading";
    context->OnConnectionClosed();
    EXPECT_EQ(initBooks, 1) << "a closed link takes it once a run";
    context->ForcedSetToOffline();
    EXPECT_EQ(initBooks, 2);

    store->waitLoadingAB = 0;
    ASSERT_TRUE(store->IsBookInfoCacheReady());
    context->ForcedSetToOffline();
    EXPECT_EQ(initBooks, 2) << "complete: nothing to take again";
}

}  // namespace

}  // namespace game
